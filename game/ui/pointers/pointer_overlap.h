#pragma once

#include "base/object/object.h"

namespace Tidewell {

class IPivot;

// An element that can cover what a hint pointer points at. While it shows, the pointer moves to its pivot instead.
class IPointerOverlap : public virtual Object {
public:
  virtual Ref<IPivot> PointerPivot() const = 0;
};

}  // namespace Tidewell
