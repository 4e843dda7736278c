#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class ILocationConfig;

// When an event location closes: shows what its compendium has earned and the player has not claimed, and claims it
// all once the popup is closed. Ends at once when there is nothing to give. `markTaken` (the close's flag that the
// compendium is paid) is written with the claim's goods, or at once when there is nothing to give.
struct GiveCompendiumRewardsCommand {
  explicit GiveCompendiumRewardsCommand(Ref<ILocationConfig> locationConfig, std::function<void()> markTaken = {})
      : _locationConfig(std::move(locationConfig)), _markTaken(std::move(markTaken)) {}

  Task<> Execute(this GiveCompendiumRewardsCommand self);

private:
  void MarkTaken() const {
    if (_markTaken) _markTaken();
  }

  Ref<ILocationConfig> _locationConfig;
  std::function<void()> _markTaken;
};

}  // namespace Tidewell
