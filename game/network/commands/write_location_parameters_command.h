#pragma once

#include "base/async/task.h"
#include "base/time/date_time.h"
#include "game/network/requests/request_parameters.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

class IStateModel;
class SpecifiedModifier;

// Who the player is, as the servers of locations and of the battle pass are both told: the tests they are in, their
// language and region, what they have spent, when they came and the time now.
SpecifiedModifier& WritePlayerParameters(SpecifiedModifier& modifier, const IStateModel& state, DateTime now);

// Tells the locations server who the player is and where they have been. It is done when Execute returns.
class WriteLocationParametersCommand {
public:
  explicit WriteLocationParametersCommand(RequestParameters& parameters, ConsumableCounts consumables = {})
      : _parameters(parameters), _consumables(std::move(consumables)) {}

  Task<> Execute(this WriteLocationParametersCommand self);

private:
  RequestParameters& _parameters;
  ConsumableCounts _consumables;
};

}  // namespace Tidewell
