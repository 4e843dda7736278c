#pragma once

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

struct TimeIntervalCost {
  int Seconds = 0;
  int Cost = 0;

  STORED_RECORD(Seconds, Cost);
};

// The price of finishing at once, by the time still to run: a line from nothing through the rows, and on beyond them.
class TimeCostsConfig final : public BaseConfig {
public:
  int GetCost(TimeSpan remaining) const;

  std::vector<std::string> Validate() const;

  std::vector<TimeIntervalCost> TimeIntervalCosts;  // Neither number ever falls.

private:
  struct Range {
    TimeIntervalCost Lower;
    TimeIntervalCost Upper;
  };

  Range FindRange(float seconds) const;

  STORED(TimeCostsConfig, BaseConfig, TimeIntervalCosts);
};

}  // namespace Tidewell
