#pragma once

#include "base/json/json.h"
#include "base/time/date_time.h"

namespace Tidewell {

enum class BoosterStrengthCompareLogic { GreaterIsBetter, LessIsBetter };
ENUM_NAMES(BoosterStrengthCompareLogic, GreaterIsBetter, LessIsBetter);

// A temporary booster that is running: until when, in server seconds, and how strongly.
struct BoosterEffect {
  // Without its end it has ended long ago, and its strength is not read.
  static BoosterEffect FromJson(const Json& json) {
    const auto* end = json.Find("endTime");
    if (!end || end->IsNull()) return {};
    return {end->As<int64_t>(), json.Get<float>("strength")};
  }
  Json ToJson() const { return Json::Object({{"endTime", EndTime}, {"strength", Strength}}); }

  DateTime EndDate() const { return DateTime::FromUnixSeconds(EndTime); }

  // Takes the later end and the better strength; durations do not add up.
  void Merge(const BoosterEffect& other, BoosterStrengthCompareLogic logic);

  int64_t EndTime = 0;
  float Strength = 0;
};

}  // namespace Tidewell
