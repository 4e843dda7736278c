#pragma once

#include <string>

#include "base/async/task.h"
#include "base/time/date_time.h"

namespace Tidewell {

enum class SpeedUpType { none, diamond, booster };

// Whether a speed-up may skip its second press: it may within five seconds of one of the same product, paid the same
// way.
struct SpeedUpCheckConfirmedCommand {
  struct Result {
    bool Confirmed = false;
    SpeedUpType Type = SpeedUpType::none;
  };

  Task<Result> Execute(this SpeedUpCheckConfirmedCommand self);

  std::string BoosterUid;
  SpeedUpType LastSpeedUpType = SpeedUpType::none;
  DateTime LastConfirmedTime;
  std::string NewCropType;
};

}  // namespace Tidewell
