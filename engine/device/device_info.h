#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/time/time_span.h"

namespace Tidewell {

// What the engine knows of the machine and of this program. A host or a test may overwrite any of it.
struct DeviceInfo {
  static DeviceInfo& Current();

  std::string PackageId = "com.ostraworks.tidewell";
  std::string ProductName = "Tidewell";
  std::string EngineVersion = "1.0";
  std::vector<std::string> Arguments;

  std::string UniqueId;  // Made at the first start, and kept in the data folder.
  // The kept one is damaged, and is left as it is: UniqueId is then made from it, and names no player.
  bool IsUniqueIdDamaged = false;
  std::string Model;
  std::string OperatingSystem;  // "Linux 6.1.0"
  std::string Region = "US";    // Two letters.
  Seconds UtcOffset{};          // Local time less UTC.
  int64_t TotalMemoryMegabytes = 0;
};

}  // namespace Tidewell
