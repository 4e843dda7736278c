#pragma once

#include "base/object/object.h"

namespace Tidewell {

// Started and ended by its owner.
class IInitializable : public virtual Object {
public:
  virtual void Initialize() = 0;
  virtual void Release() = 0;
};

}  // namespace Tidewell
