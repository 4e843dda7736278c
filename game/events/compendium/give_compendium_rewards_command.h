#pragma once

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class ILocationConfig;

// When an event location closes: shows what its compendium has earned and the player has not claimed, and claims it
// all once the popup is closed. Ends at once when there is nothing to give.
struct GiveCompendiumRewardsCommand {
  explicit GiveCompendiumRewardsCommand(Ref<ILocationConfig> locationConfig)
      : _locationConfig(std::move(locationConfig)) {}

  Task<> Execute(this GiveCompendiumRewardsCommand self);

private:
  Ref<ILocationConfig> _locationConfig;
};

}  // namespace Tidewell
