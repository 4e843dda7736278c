#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

// The eco park's logic: it opens a region once its price is paid.
class IEcoParkLocationLogic : public virtual Object {
public:
  virtual Task<> UnlockRegion(std::string regionUid) = 0;
};

}  // namespace Tidewell
