#include "engine/device/memory_statistics.h"

#include <malloc.h>

#include "engine/device/device_info.h"

namespace Tidewell {

int64_t MemoryStatistics::SystemMemoryMegabytes() { return DeviceInfo::Current().TotalMemoryMegabytes; }

MemoryFigures MemoryStatistics::Read() {
  const struct mallinfo2 info = mallinfo2();
  const auto mapped = static_cast<int64_t>(info.hblkhd);
  return {.HeapInUse = static_cast<int64_t>(info.uordblks) + mapped,
          .Allocated = static_cast<int64_t>(info.arena) + mapped,
          .ReservedUnused = static_cast<int64_t>(info.fordblks)};
}

void MemoryStatistics::ReturnFreeMemory() { malloc_trim(0); }

}  // namespace Tidewell
