#pragma once

#include <cstdint>
#include <vector>

#include "base/time/date_time.h"

namespace Tidewell {

struct InsectHouse {
  uint32_t Uid = 0;
  int64_t ResourcesCount = 0;
  int64_t MaxResource = 0;
  int64_t Insects = 0;
  bool IsChanged = false;

  bool IsFull() const { return ResourcesCount >= MaxResource; }
};

struct InsectPlant {
  uint32_t ItemId = 0;
  uint32_t Resource = 0;
  int Slots = 0;  // Landing places.
  bool IsChanged = false;
};

// One unit that one insect has carried.
struct InsectTrip {
  uint32_t PlantId = 0;
  uint32_t PlantSlotId = 0;
  uint32_t PlantResource = 0;  // After it.
  uint32_t HouseId = 0;
  uint32_t HouseSlotId = 0;
  int64_t HouseResource = 0;
};

// In each interval every insect brings at most one unit, and every landing place gives at most one. It costs as much as
// the trips that are made, however many intervals have passed.
std::vector<InsectTrip> CarryResources(std::vector<InsectHouse>& houses, std::vector<InsectPlant>& plants,
                                       int64_t intervals);

// The stored time of the last booking, in whole seconds since 1970. Rounded down: a stamp that lay ahead would cost the
// next check its interval.
uint32_t ToProductionStamp(DateTime time);

}  // namespace Tidewell
