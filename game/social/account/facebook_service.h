#pragma once

#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "base/events/event.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

// The player's social-network account.
class IFacebookService : public ServiceInterface<IFacebookService> {
public:
  // True when a login has succeeded, false when one has failed or the player has logged out.
  virtual Event<bool>& ConnectedStateChanged() = 0;
  virtual bool IsUserLoggedIn() const = 0;

  // The id of the last login; empty when there has been none.
  virtual std::string UserId() const = 0;

  // The first name of an account. It fails without a login.
  virtual Task<std::string> LoadUserName(std::string userId) = 0;
  // The user ids of the account's friends. It fails without a login.
  virtual Task<std::vector<std::string>> LoadFriends(CancellationToken cancellationToken) = 0;
  virtual void Logout() = 0;
  virtual void ClearCachedToken() = 0;
};

}  // namespace Tidewell
