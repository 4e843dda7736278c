#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What a forced crash imitates: an access fault, an abort, a failed check of the engine, a fatal error of the program.
enum class ForcedCrashCategory { AccessViolation = 0, Abort = 1, FatalError = 2, PureVirtualFunction = 3 };
ENUM_NAMES(ForcedCrashCategory, AccessViolation, Abort, FatalError, PureVirtualFunction);

struct ForcedCrash {
  // Ends the process at once, as a crash would, with the category in its report. For testing crash reports only.
  [[noreturn]] static void Crash(ForcedCrashCategory category);
};

}  // namespace Tidewell
