#pragma once

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class IEventLocationConfig;

// Hands the player the first token of an event location, and ends once it has been picked up.
class ShowEventLocationTokenPopupCommand {
public:
  explicit ShowEventLocationTokenPopupCommand(Ref<IEventLocationConfig> locationConfig)
      : _locationConfig(std::move(locationConfig)) {}

  Task<> Execute(this ShowEventLocationTokenPopupCommand self);

private:
  Ref<IEventLocationConfig> _locationConfig;
};

}  // namespace Tidewell
