#pragma once

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

// What a template has an element do when it is clicked.
class IUiAction : public virtual Object {
public:
  virtual Task<> Execute() = 0;
};

}  // namespace Tidewell
