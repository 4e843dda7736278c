#pragma once

#include <cstdint>

namespace Tidewell {

// What the program's memory looks like now, in bytes. Read from the allocator's own counts, with nothing collected or
// given back meanwhile, so that it may be read every frame.
struct MemoryFigures {
  int64_t HeapInUse = 0;       // What the program holds of its heap now.
  int64_t Allocated = 0;       // What the allocator has taken from the system, in use or not.
  int64_t ReservedUnused = 0;  // Of that, what lies free and waits to be handed out again.

  bool operator==(const MemoryFigures&) const = default;
};

struct MemoryStatistics {
  static int64_t SystemMemoryMegabytes();
  static MemoryFigures Read();
  // The same, read again at most four times a second, for everything that shows them: the allocator counts them by
  // walking every free block of every arena under its lock, milliseconds on a grown town, more than a frame should pay.
  static MemoryFigures Recent();
  // Gives the heap's free pages back to the system where the C library can.
  static void ReturnFreeMemory();
};

}  // namespace Tidewell
