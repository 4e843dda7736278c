/*
 * Decides whether a reported failure ends in the log or becomes an alert, and keeps the current
 * alert in one engine module. HandleError supplies the no-connection keys and passes on to
 * HandleCustomError, which logs and filters first, then picks the texts, shows the alert and waits
 * for its answer. The stored alert stays in place after it closes, so readers must check IsClosed
 * as well as null.
 */
#include "game/network/errors/global_error_handler.h"

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/errors/native_error_alert.h"
#include "game/network/errors/popup_error_alert.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/packs/pack_texts.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {
namespace {

constexpr char NO_CONNECTION_KEY[] = "server.no_connection";
constexpr char NO_CONNECTION_HEADER_KEY[] = "predefined.native.alert.connection.title";
constexpr char NO_CONNECTION_NATIVE_KEY[] = "predefined.native.alert.connection.text";

struct ShownAlert final : EngineModule {
  Ref<ErrorAlert> Alert;
};

// Null, or an alert that may have been closed since.
Ref<ErrorAlert>& ActiveAlert() { return Engine::Module<ShownAlert>().Alert; }

// Logs the failure, and answers whether it ends there.
bool IsRequiredThrowErrorResult(const ErrorContent& content, ErrorHandlingLevel level, bool forceReport) {
  // Leaves before the line is logged, so a disabled failure leaves no trace there.
  if (level == ErrorHandlingLevel::Disable) return true;
  const std::string line = Format("Level {0}, Error is '[{1}] {2}'", EnumName(level), content.Header, content.Message);
  // `forceReport` only turns a Warning's line into an error line; it does not affect whether an
  // alert appears.
  if (level == ErrorHandlingLevel::Warning && !forceReport)
    Log::Warning(line);
  else
    Log::Error(line);

  const auto& shown = ActiveAlert();
  // Relies on the enum running from mild to severe. While a Medium alert is open, a Warning or
  // another Medium ends here, and a Critical goes on to replace it.
  return level == ErrorHandlingLevel::Low || (shown && !shown->IsClosed() && shown->Level() >= level);
}

template <class Service>
bool IsServiceRunning() {
  // A failure can be reported before a service exists or runs, so both cases count as not running.
  const auto service = Session::Service::TryGet<Service>();
  return service && service->IsRunning();
}

// Testers read what went wrong, and players what it means for them.
ErrorTexts TextsFor(const ErrorContent& userContent, const ErrorContent& debugContent) {
  if (IsServiceRunning<ICheatService>() && CheatUtility::IsCheatEnabled())
    return {debugContent.Header, debugContent.Message, "Ok", "Retry", "Reload"};

  const auto localize = [pack = PackTexts::OfErrorAlerts()](const std::string& key) {
    return IsServiceRunning<ILocalizationService>() ? Session::Service::Get<ILocalizationService>()->GetLocalized(key)
                                                    : pack.Get(key);
  };
  return {localize(userContent.Header), localize(userContent.Message), localize(ErrorAlert::OK_BUTTON_KEY),
          localize(ErrorAlert::RETRY_BUTTON_KEY), localize(ErrorAlert::RELOAD_BUTTON_KEY)};
}

Task<HandleErrorResult> ShowAlertPopup(const ErrorTexts& texts, ErrorHandlingLevel level) {
  // The same condition picks the message key in HandleError, so key and kind of alert match.
  const Ref<ErrorAlert> alert =
      IsServiceRunning<IUiService>() ? Ref<ErrorAlert>(New<PopupErrorAlert>(level)) : New<NativeErrorAlert>(level);

  // Whoever waits for the replaced alert may fail again at once, and must find this one in its place.
  if (const auto replaced = std::exchange(ActiveAlert(), alert)) replaced->Close();
  // Closing the replaced alert may have let a still more severe failure in, which has then closed
  // this one. Showing it now would leave a closed alert on screen; its result is already Throw.
  if (!alert->IsClosed()) alert->Show(texts);
  return alert->Result();
}

}  // namespace

Task<HandleErrorResult> GlobalErrorHandler::HandleError(std::string header, std::string message,
                                                        ErrorHandlingLevel level, bool forceReport) {
  const char* const messageKey = IsServiceRunning<IUiService>() ? NO_CONNECTION_KEY : NO_CONNECTION_NATIVE_KEY;
  return HandleCustomError({NO_CONNECTION_HEADER_KEY, messageKey}, {header, message}, level, forceReport);
}

Task<HandleErrorResult> GlobalErrorHandler::HandleCustomError(ErrorContent userContent, ErrorContent debugContent,
                                                              ErrorHandlingLevel level, bool forceReport) {
  if (IsRequiredThrowErrorResult(debugContent, level, forceReport)) co_return HandleErrorResult::Throw;
  co_return co_await ShowAlertPopup(TextsFor(userContent, debugContent), level);
}

void GlobalErrorHandler::Clear() {
  // The slot is emptied before the alert closes. In the other order, an alert raised by whoever
  // was waiting would be dropped from the slot.
  if (const auto alert = std::exchange(ActiveAlert(), nullptr)) alert->Close();
}

}  // namespace Tidewell
