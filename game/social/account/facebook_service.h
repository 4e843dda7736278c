#pragma once

#include <string>

#include "game/core/services/i_service.h"

namespace Tidewell {

class Sprite;

// The player's social-network account.
class IFacebookService : public ServiceInterface<IFacebookService> {
public:
  virtual bool IsUserLoggedIn() const = 0;

  // The id of the last login; empty when there has been none.
  virtual std::string UserId() const = 0;

  // The first name of an account. It fails without a login.
  virtual Task<std::string> LoadUserName(std::string userId) = 0;
  // The account's picture. It fails without a login.
  virtual Task<Ref<Sprite>> LoadAvatar(std::string userId) = 0;
  virtual void Logout() = 0;
  virtual void ClearCachedToken() = 0;

  // True after a login, false after a login that failed or a logout.
  Event<bool> ConnectedStateChanged;
};

}  // namespace Tidewell
