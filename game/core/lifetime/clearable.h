#pragma once

#include "base/object/object.h"

namespace Tidewell {

// Something that can drop all it has under way, such as the flights of an effect controller.
class IClearable : public virtual Object {
public:
  virtual void Clear() = 0;
};

}  // namespace Tidewell
