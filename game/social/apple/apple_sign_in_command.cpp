/*
 * Signs in with Apple, looks up which farm the Apple account is bound to, and then binds it, keeps
 * it or hands the conflict to the player.
 */
#include "game/social/apple/apple_sign_in_command.h"

#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/profile/conflicts/state_conflict_resolution.h"
#include "game/social/apple/apple_sign_in_service.h"

namespace Tidewell {

Task<> AppleSignInCommand::Execute(this AppleSignInCommand) {
  const auto service = Session::Service::Get<IAppleSignInService>();
  if (co_await service->SignIn() != AppleSignInResult::Success) co_return;

  const std::string currentId = Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id();
  if (!co_await service->RequestAuthState()) {
    co_await service->SetUserId(currentId);
    co_return;
  }
  // RequestAuthState has just overwritten this id with the farm from the map, so it must be read
  // after that call.
  const std::string boundId = service->UserId();
  if (boundId != currentId)
    co_await ResolveConflictingStateCommand(boundId, true).Execute();
  else
    co_await service->SetUserId(boundId);
}

Task<> UpdateAppleSignInCommand::Execute(this UpdateAppleSignInCommand) { co_return; }

}  // namespace Tidewell
