#pragma once

#include <string>

#include "base/object/enum.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

enum class AppleSignInState { Unknown = 0, Authorized = 1, Unauthorized = 2 };
ENUM_NAMES(AppleSignInState, Unknown, Authorized, Unauthorized);

enum class AppleSignInResult { Success = 0, Failure = 1, Cancelled = 2 };
ENUM_NAMES(AppleSignInResult, Success, Failure, Cancelled);

// Ties the farm to an Apple account, so that it can be found again from another device. The binding lives on the
// server's map; the device keeps the Apple id and the player id bound to it.
class IAppleSignInService : public ServiceInterface<IAppleSignInService> {
public:
  virtual bool IsSupported() const = 0;
  virtual bool IsIdCached() const = 0;
  virtual const std::string& UserId() const = 0;
  virtual const std::string& AppleId() const = 0;

  virtual Task<AppleSignInResult> SignIn() = 0;
  // Whether the map holds a player for the current Apple id, which is then cached. It fails when the map cannot be
  // asked, or answers what is no record.
  virtual Task<bool> RequestAuthState() = 0;
  // Binds the current Apple id to the player on the map, and caches the id; a binding that the map refuses fails,
  // and caches nothing.
  virtual Task<> SetUserId(std::string playerId) = 0;
  // Takes the Apple id as its own, and binds it to the current player.
  virtual Task<> MigrateAuth(std::string appleId) = 0;
};

}  // namespace Tidewell
