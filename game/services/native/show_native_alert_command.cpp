/*
 * Looks up the texts for a command's keys and awaits the platform service's dialog, passing its
 * answer on unchanged.
 */
#include "game/services/native/show_native_alert_command.h"

#include "game/core/session/session.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/native/platform_native_service.h"

namespace Tidewell {

Task<int> ShowNativeAlertCommand::Execute(this ShowNativeAlertCommand self) {
  const auto native = Session::Service::Get<IPlatformNativeService>();
  const auto localization = Session::Service::Get<ILocalizationService>();
  std::vector<std::string> buttons;
  // The order of the keys is kept, so the answer is also an index into ButtonsKeys: 1 means the
  // second key's button.
  for (const std::string& key : self.ButtonsKeys) buttons.push_back(localization->GetLocalized(key));
  co_return co_await native->ShowPopup(localization->GetLocalized(self.TitleLocalizationKey),
                                       localization->GetLocalized(self.MessageLocalizationKey), std::move(buttons));
}

}  // namespace Tidewell
