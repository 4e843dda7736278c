/*
 * Asks the player to update, using the native alert and the store of the platform service. The
 * hard alert loops through dialog, store and return to the game, and ends only by the extra button
 * or by quitting on the desktop. The soft alert asks once and finishes without waiting for the
 * store.
 */
#include "game/services/native/update_alert_commands.h"

#include "base/text/format.h"
#include "engine/device/platform.h"
#include "engine/loop/waits.h"
#include "game/core/application/application_state_service.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/native/platform_native_service.h"
#include "game/services/native/quit_command.h"
#include "game/services/native/show_native_alert_command.h"

namespace Tidewell {

Task<> ShowHardUpdateAlertCommand::Execute(this ShowHardUpdateAlertCommand self) {
  std::vector<std::string> buttons{self.ButtonUpdateLocalizationKey};
  // The extra button gets index 1, the only kind of answer that returns normally from the loop.
  // Without cheats the list has one button, and its index 0 leads to the store.
  if (CheatUtility::IsCheatEnabled()) buttons.push_back("Skip");
  while (true) {
    Log::Info("ShowHardUpdateAlertCommand Showing Popup");
    const int button =
        co_await ShowNativeAlertCommand{self.TitleLocalizationKey, self.MessageLocalizationKey, buttons}.Execute();
    if (button >= 1) co_return;
    Log::Info(Format("{0} button: {1}", "ShowHardUpdateAlertCommand", button));

    // The desktop's box blocks the window, so closing it is the player's only way out.
    if (button < 0 && Platform::Current() == RuntimePlatform::Desktop) {
      // Execute returns to this coroutine after asking for the restart or quit, so the throw is
      // needed to keep the caller from going on as if the alert had been passed.
      co_await QuitCommand().Execute();
      throw CancelledError();
    }
    co_await NextFrame(Session::Token());
    co_await Session::Service::Get<IPlatformNativeService>()->OpenStore();
    // Holds the loop until the application is active again, so that the next dialog waits for the
    // player's return from the store.
    co_await Session::Service::Get<IApplicationStateService>()->WaitActive();
    co_await NextFrame(Session::Token());
  }
}

Task<> ShowSoftUpdateAlertCommand::Execute(this ShowSoftUpdateAlertCommand self) {
  const int button =
      co_await ShowNativeAlertCommand{self.TitleLocalizationKey,
                                      self.MessageLocalizationKey,
                                      {self.ButtonLaterLocalizationKey, self.ButtonUpdateLocalizationKey}}
          .Execute();
  Log::Info(Format("{0} button: {1}", "ShowSoftUpdateAlertCommand", button));
  // Later is 0 and update is 1; a closed dialog, -1, counts as later.
  if (button == 1) Session::Service::Get<IPlatformNativeService>()->OpenStore().Forget();
}

}  // namespace Tidewell
