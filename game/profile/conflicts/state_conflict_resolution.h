#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/enum.h"
#include "game/core/services/i_service.h"
#include "game/social/people/done_player.h"

namespace Tidewell {

enum class StateChoiceResponse { KeepCurrent = 0, UseOther = 1 };
ENUM_NAMES(StateChoiceResponse, KeepCurrent, UseOther);

// Remembers another account's farm that the device knows of, and offers the choice at every screen shown.
class IStateConflictResolverService : public ServiceInterface<IStateConflictResolverService> {
public:
  virtual void SetConflictingStateId(std::string id) = 0;
};

// Lets the player pick between the farm in play and another account's; the other one takes over at a reload.
class ResolveConflictingStateCommand {
public:
  static constexpr int MIN_LEVEL = 2;

  ResolveConflictingStateCommand(std::string userId, bool updateAppleIdMapping)
      : _userId(std::move(userId)), _updateAppleIdMapping(updateAppleIdMapping) {}

  Task<> Execute(this ResolveConflictingStateCommand self);

private:
  std::string _userId;
  bool _updateAppleIdMapping = false;
};

// Shows the two farms side by side, and answers the player's choice.
class ShowStateChoicePopupCommand {
public:
  explicit ShowStateChoicePopupCommand(DonePlayer otherPlayer) : _otherPlayer(std::move(otherPlayer)) {}

  Task<StateChoiceResponse> Execute(this ShowStateChoicePopupCommand self);

private:
  DonePlayer _otherPlayer;
};

}  // namespace Tidewell
