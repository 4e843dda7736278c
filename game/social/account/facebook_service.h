#pragma once

#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "base/events/event.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

class Sprite;

// The player's social-network account: `Session::Service::Get<IFacebookService>()`.
class IFacebookService : public ServiceInterface<IFacebookService> {
public:
  virtual bool IsUserLoggedIn() const = 0;

  // The id of the last login; empty when there has been none. A logout keeps it.
  virtual std::string UserId() const = 0;

  // Logs in, with the network's card unless a login is held already, and then binds the farm to the account.
  virtual Task<bool> Login() = 0;
  virtual void Logout() = 0;

  // The first name of an account. It fails without a login.
  virtual Task<std::string> LoadUserName(std::string userId) = 0;
  // The account's picture; it fails when there is none to be had.
  virtual Task<Ref<Sprite>> LoadAvatar(std::string userId) = 0;
  // The ids of the player's friends; empty when they cannot be had. It never fails.
  virtual Task<std::vector<std::string>> LoadFriends(CancellationToken token) = 0;
  // Shows the network's invitation card; the task ends when the card closes.
  virtual Task<> InviteFriends() = 0;

  virtual void ClearCachedToken() = 0;

  // True after a login, false after a login that failed or a logout.
  Event<bool> ConnectedStateChanged;
};

// Whether the player is logged in, as a finished task.
class UserLoggedInCommand {
public:
  Task<bool> Execute(this UserLoggedInCommand self);
};

// Logs in; a failed login is logged by the service and ends this task normally.
class LoginFacebookCommand {
public:
  Task<> Execute(this LoginFacebookCommand self);
};

class InviteFacebookCommand {
public:
  Task<> Execute(this InviteFacebookCommand self);
};

// The friends' ids; none without a login.
class LoadFacebookFriendsCommand {
public:
  explicit LoadFacebookFriendsCommand(CancellationToken cancellationToken)
      : _cancellationToken(std::move(cancellationToken)) {}

  Task<std::vector<std::string>> Execute(this LoadFacebookFriendsCommand self);

private:
  CancellationToken _cancellationToken;
};

// The share sheet's buttons in the player's language, once the texts are there; anything that shares a link calls it
// first.
void LocalizeShareSheet();

}  // namespace Tidewell
