#pragma once

#include <string>

#include "base/containers/ordered_map.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

// What a tester spent and earned while working on one quest.
struct MeasureItem {
  int SpendEnergy = 0;  // Energy and oxygen lost: 0 or less.
  int EarnEnergy = 0;   // Energy and oxygen gained: 0 or more.
  int SpendGems = 0;    // Diamonds lost: 0 or less.

  bool operator==(const MeasureItem&) const = default;
  // "spend,earn,gems"
  std::string ToString() const;
};

// Adds up, per quest of the quest panel, what a tester spends and earns while recording is on. Quests keep the order
// in which they were first recorded.
class IMeasurementsService : public ServiceInterface<IMeasurementsService> {
public:
  using Measurements = OrderedMap<std::string, MeasureItem>;

  virtual bool IsRecord() const = 0;
  virtual void SetIsRecord(bool isRecord) = 0;
  virtual Measurements& GetMeasureItems() = 0;
  virtual void Clear() = 0;
  // Writes "measurements.csv" to the data folder: a line per quest.
  virtual void ExportMeasurements() = 0;
};

}  // namespace Tidewell
