#pragma once

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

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
