#pragma once

#include "base/async/task.h"

namespace Tidewell {

// Has the platform restart the application where it can, and otherwise end it. It never fails.
class QuitCommand {
public:
  Task<> Execute(this QuitCommand self);
};

}  // namespace Tidewell
