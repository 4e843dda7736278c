/*
 * Turns the C library's allocator counts into three figures, and keeps the last reading for
 * callers that ask often.
 */
#include "engine/device/memory_statistics.h"

#include <malloc.h>

#include <chrono>

#include "engine/device/device_info.h"

namespace Tidewell {

int64_t MemoryStatistics::SystemMemoryMegabytes() { return DeviceInfo::Current().TotalMemoryMegabytes; }

MemoryFigures MemoryStatistics::Read() {
  const struct mallinfo2 info = mallinfo2();
  // Large blocks mapped on their own are missing from uordblks and arena, so they are added to
  // both. An arena of 10 MB with 7 in use, plus 4 mapped, gives 11 in use, 14 allocated and 3
  // unused.
  const auto mapped = static_cast<int64_t>(info.hblkhd);
  return {.HeapInUse = static_cast<int64_t>(info.uordblks) + mapped,
          .Allocated = static_cast<int64_t>(info.arena) + mapped,
          .ReservedUnused = static_cast<int64_t>(info.fordblks)};
}

MemoryFigures MemoryStatistics::Recent() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point readAt;
  static MemoryFigures figures;
  // A default readAt means that nothing was read yet, so the first call always reads.
  if (const Clock::time_point now = Clock::now();
      readAt == Clock::time_point() || now - readAt >= std::chrono::milliseconds(250)) {
    readAt = now;
    figures = Read();
  }
  return figures;
}

void MemoryStatistics::ReturnFreeMemory() { malloc_trim(0); }

}  // namespace Tidewell
