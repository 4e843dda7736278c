#pragma once

#include <cstdint>
#include <string>

namespace Tidewell {

namespace SystemUtility {

// What the process has allocated, in whole mebibytes.
int64_t GetUsageMemory();

// Puts the text on the system's clipboard.
void SetClipboard(const std::string& text);
// The text on the system's clipboard; empty without one.
std::string Clipboard();

}  // namespace SystemUtility

}  // namespace Tidewell
