#pragma once

#include "base/object/object.h"

namespace Tidewell {

class ICompendiumModule;

// The underwater map's logic: how deep the dive has come, and its compendium.
class IUnderwaterLocationLogic : public virtual Object {
public:
  // The largest tile row among the tiles that the last uncovering looked at.
  virtual int DivingDepth() const = 0;
  virtual Ref<ICompendiumModule> CompendiumModule() const = 0;
  // The location's grid is known, so cells have world positions.
  virtual bool CanGetWorldPosition() const = 0;
};

}  // namespace Tidewell
