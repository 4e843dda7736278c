#pragma once

#include "base/async/task.h"
#include "game/network/identity/player_identifier.h"

namespace Tidewell {

// The settings' Sign in with Apple: signs in, and then makes the Apple account and the farm agree. An account bound
// to nobody is bound to this farm; one bound to another farm lets the player choose between the two.
class AppleSignInCommand {
public:
  Task<> Execute(this AppleSignInCommand self);
};

// What a change of the player's identity would tell the Apple map; it tells nothing.
class UpdateAppleSignInCommand {
public:
  explicit UpdateAppleSignInCommand(PlayerIdentifier playerIdentifier)
      : _playerIdentifier(std::move(playerIdentifier)) {}

  Task<> Execute(this UpdateAppleSignInCommand self);

private:
  PlayerIdentifier _playerIdentifier;
};

}  // namespace Tidewell
