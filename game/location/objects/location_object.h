#pragma once

#include <cstdint>
#include <string>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

// Anything of a location that has an id there: an item, an animal, a region.
class ILocationObject : public virtual Object {
public:
  virtual const std::string& Uid() const = 0;
  virtual uint32_t ItemId() const = 0;
};

// One that covers cells.
class IDimensionalLocationObject : public virtual ILocationObject {
public:
  virtual Vector2Int Dimensions() const = 0;
};

}  // namespace Tidewell
