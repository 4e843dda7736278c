#pragma once

#include "game/location/loading/location_load_data.h"

namespace Tidewell {

class ILocationModule;

// One load of a location, from the request to the location on screen.
class ILocationLoadingHandler : public virtual Object {
public:
  virtual const Tidewell::LocationLoadData& LocationLoadData() const = 0;
  virtual bool IsCompleted() const = 0;
  // The module of the location that was loaded; null for the town.
  virtual const Ref<ILocationModule>& Module() const = 0;
  // Ends with the module once the load is complete; a load that fails gives null.
  virtual Task<Ref<ILocationModule>> WaitCompletion() = 0;
};

}  // namespace Tidewell
