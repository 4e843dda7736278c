#include "game/core/application/system_utility.h"

#include "engine/device/memory_statistics.h"
#include "engine/device/platform.h"

namespace Tidewell {

// The allocator's counts as the memory overlay reads them, no more than four times a second for both: reading them
// walks every free block of the heap, a few milliseconds on a grown town.
int64_t SystemUtility::GetUsageMemory() { return MemoryStatistics::Recent().HeapInUse >> 20; }

void SystemUtility::SetClipboard(const std::string& text) {
  if (const auto& desktop = Platform::Desktop()) desktop->SetClipboard(text);
}

std::string SystemUtility::Clipboard() {
  const auto& desktop = Platform::Desktop();
  return desktop ? desktop->Clipboard() : std::string();
}

}  // namespace Tidewell
