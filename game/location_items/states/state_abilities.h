#pragma once

#include <cstdint>

#include "base/object/object.h"

// What a state may offer to the item commands.
namespace Tidewell {

class IDestroyableState : public virtual Object {
public:
  virtual void Destroy() = 0;
};

// Asked when its item is removed with drops.
class IConsumablesHolder : public virtual Object {
public:
  virtual void DropConsumables() = 0;
};

// May be selected for the player, as by a quest's lens.
class IAutoSelectable : public virtual Object {
public:
  virtual bool CanSelect() const = 0;
};

// A state that a blast on a tiled map sets off instead of removing its item.
class ISuitableForDynamite : public virtual Object {
public:
  virtual bool IsReadyToExplode() const = 0;
  // The damage a blast spends on it; false when it cannot say.
  virtual bool TryGetExplosionEnergyRequirement(uint32_t& requirement) const = 0;
  virtual void Explode() = 0;
};

}  // namespace Tidewell
