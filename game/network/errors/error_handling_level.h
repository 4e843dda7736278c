#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// How loudly a failure is reported.
enum class ErrorHandlingLevel {
  Disable,   // Not at all.
  Low,       // In the log.
  Warning,   // An alert with OK.
  Medium,    // An alert with Retry and Reload.
  Critical,  // An alert with Reload.
};
ENUM_NAMES(ErrorHandlingLevel, Disable, Low, Warning, Medium, Critical);

// What whoever reported a failure does next. With None the game is reloading.
enum class HandleErrorResult { Throw, Retry, None };
ENUM_NAMES(HandleErrorResult, Throw, Retry, None);

}  // namespace Tidewell
