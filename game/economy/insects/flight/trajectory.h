#pragma once

#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

class SceneObject;

// An item's end of a flight, from the item outwards: the seat, any number of (control, control, waypoint), and the
// control point of the way on.
struct Trajectory {
  std::vector<Ref<SceneObject>> Points;

  STORED_RECORD(Points);
};

// The view of an item that insects fly to. A house has one trajectory, a plant one for each landing place.
class IHasTrajectory : public virtual Object {
public:
  virtual const std::vector<Trajectory>& InsectTrajectories() const = 0;
};

}  // namespace Tidewell
