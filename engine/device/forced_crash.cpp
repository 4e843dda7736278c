/*
 * Every category ends in the same abort, so the number on standard error is what tells them apart;
 * it is flushed first, because abort need not do that.
 */
#include "engine/device/forced_crash.h"

#include <cstdio>
#include <cstdlib>

namespace Tidewell {

void ForcedCrash::Crash(ForcedCrashCategory category) {
  std::fprintf(stderr, "Forced crash, category %d\n", static_cast<int>(category));
  std::fflush(stderr);
  std::abort();
}

}  // namespace Tidewell
