#pragma once

#include "base/object/object.h"

namespace Tidewell {

class ItemConsumableConfig;

// A view that shows the icon of the consumable its item holds.
class IConsumableIcon : public virtual Object {
public:
  virtual void Setup(const Ref<ItemConsumableConfig>& config) = 0;
};

}  // namespace Tidewell
