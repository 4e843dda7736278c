#pragma once

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

// A module whose location can be completed and closed from outside, as its map's own completion and close would.
class ICompletableLocationModule : public virtual Object {
public:
  virtual Task<bool> TryCompleteLocation() = 0;
  // Reached through this interface only, since a module's own close step bears the same name.
  Task<bool> TryCloseLocation(bool load) { return TryCloseCompletableLocation(load); }

protected:
  virtual Task<bool> TryCloseCompletableLocation(bool load) = 0;
};

}  // namespace Tidewell
