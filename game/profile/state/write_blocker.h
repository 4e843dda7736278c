#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

// Holds back the writing of the state while a group of changes is half done.
class IStateWriteBlocker : public virtual Object {
public:
  // Names its holder, for the log.
  virtual const std::string& Context() const = 0;
};

}  // namespace Tidewell
