#include "game/core/application/system_utility.h"

#include <malloc.h>

#include "engine/device/platform.h"

namespace Tidewell {

int64_t SystemUtility::GetUsageMemory() {
  const auto heap = mallinfo2();
  return static_cast<int64_t>((heap.uordblks + heap.hblkhd) >> 20);
}

void SystemUtility::SetClipboard(const std::string& text) {
  if (const auto& desktop = Platform::Desktop()) desktop->SetClipboard(text);
}

}  // namespace Tidewell
