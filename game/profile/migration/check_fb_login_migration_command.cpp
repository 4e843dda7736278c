/*
 * Ends a Facebook login when the current state's id names a network other than the default one,
 * and leaves a mark in the preferences. A launch that finds the mark only subscribes to location
 * transitions; entering the town then shows the dialog, and hiding the dialog removes the mark.
 * The Apple command shares nothing with this but the state model.
 */
#include "game/profile/migration/check_fb_login_migration_command.h"

#include "engine/loop/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/network/identity/player_identifier.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_service.h"
#include "game/social/apple/apple_sign_in_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/re_login_dialog_popup.h"

namespace Tidewell {

namespace {

// The offer to connect again waits for the first entry into the town of the launch.
struct ReconnectOffer final : EngineModule {
  Subscription Waiting;
};

}  // namespace

void CheckFbLoginMigrationCommand::WaitForTown() {
  auto& offer = Engine::Module<ReconnectOffer>();
  // One subscription is enough: running the command again while it waits must not lead to a second
  // dialog.
  if (offer.Waiting) return;
  offer.Waiting = Message::Location::Transition::Subscribe(
      [](const Message::Location::Transition& message) {
        const auto town = Global::Config::TownLocation();
        if (message.TransitionType != LocationStateTransition::Enter || !town || message.LocationUid != town->Uid())
          return;
        // Dropped before the dialog is shown, so that later entries into the town in this run do
        // not bring it up again.
        Engine::Module<ReconnectOffer>().Waiting.Reset();
        ShowReconnectDialog();
      },
      0);
}

void CheckFbLoginMigrationCommand::ShowReconnectDialog() {
  const auto dialog = New<ReLoginDialogPopupModel>();
  dialog->MessageTextKey = "popup.return_progress_with_fb.text";
  dialog->OkButtonTextKey = "button.connect";
  dialog->OnOk = [] {
    if (const auto facebook = Session::Service::Get<IFacebookService>()) facebook->Login().Forget();
  };
  // The mark is tied to hiding, not to the button: a run that ends with the dialog still open
  // keeps it, and the next launch offers again.
  dialog->OnHide = [] {
    Preferences::DeleteKey(LoggedOutKey);
    Preferences::Save();
  };
  ShowElementCommand(dialog, true, {}, UiElementLayer::OverlayAlert).Execute().Forget();
}

Task<> CheckFbLoginMigrationCommand::Execute(this CheckFbLoginMigrationCommand self) {
  if (Preferences::HasKey(LoggedOutKey)) {
    WaitForTown();
    co_return;
  }
  const auto facebook = Session::Service::TryGet<IFacebookService>();
  if (!facebook || !facebook->IsUserLoggedIn()) co_return;

  const std::string stateId = self._stateModel->CurrentId();
  if (PlayerIdentifier::Parse(stateId).SocialNetwork() == PlayerIdentifier::DEFAULT_SOCIAL_NETWORK) co_return;

  // Read before the logout, because the message published below still needs the id of the user who
  // was logged in.
  const std::string facebookId = facebook->UserId();
  Preferences::SetInt(LoggedOutKey, 1);
  facebook->Logout();
  facebook->ClearCachedToken();
  Preferences::Save();
  Message::Location::Migration::FacebookLoginFailed::Publish(facebookId, stateId);
  throw CancelledError();
}

Task<> CheckAppleSignInMigrationCommand::Execute(this CheckAppleSignInMigrationCommand self) {
  const std::string appleId = self._stateModel->AppleId();
  if (appleId.empty()) co_return;
  co_await Session::Service::Get<IAppleSignInService>()->MigrateAuth(appleId);
  // Cleared only after the service has finished. If MigrateAuth throws, the id stays in the state
  // and the next run tries again.
  self._stateModel->SetAppleId("");
}

}  // namespace Tidewell
