#pragma once

#include <cstdint>

namespace Tidewell {

namespace SystemUtility {

// What the process has allocated, in whole mebibytes.
int64_t GetUsageMemory();

}  // namespace SystemUtility

}  // namespace Tidewell
