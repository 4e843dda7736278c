#include "game/profile/migration/check_fb_login_migration_command.h"

#include "engine/storage/preferences.h"
#include "game/core/messages/location_messages.h"
#include "game/core/session/session.h"
#include "game/network/identity/player_identifier.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_service.h"

namespace Tidewell {

Task<> CheckFbLoginMigrationCommand::Execute(this CheckFbLoginMigrationCommand self) {
  const auto facebook = Session::Service::TryGet<IFacebookService>();
  if (Preferences::HasKey(LoggedOutKey) || !facebook || !facebook->IsUserLoggedIn()) co_return;

  const std::string stateId = self._stateModel->CurrentId();
  if (PlayerIdentifier::Parse(stateId).SocialNetwork() == PlayerIdentifier::DEFAULT_SOCIAL_NETWORK) co_return;

  const std::string facebookId = facebook->UserId();
  Preferences::SetInt(LoggedOutKey, 1);
  facebook->Logout();
  facebook->ClearCachedToken();
  Preferences::Save();
  Message::Location::Migration::FacebookLoginFailed::Publish(facebookId, stateId);
  throw CancelledError();
}

}  // namespace Tidewell
