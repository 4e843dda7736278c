#include "game/core/application/system_utility.h"

#include <malloc.h>

namespace Tidewell {

int64_t SystemUtility::GetUsageMemory() {
  const auto heap = mallinfo2();
  return static_cast<int64_t>((heap.uordblks + heap.hblkhd) >> 20);
}

}  // namespace Tidewell
