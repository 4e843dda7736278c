#pragma once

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

}  // namespace Tidewell
