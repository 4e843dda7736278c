#pragma once

#include "base/json/json.h"

namespace Tidewell {

// A temporary booster that is running: until when, in server seconds, and how strongly.
struct BoosterEffect {
  static BoosterEffect FromJson(const Json& json) {
    return {json.Get<int64_t>("endTime"), json.Get<float>("strength")};
  }
  Json ToJson() const { return Json::Object({{"endTime", EndTime}, {"strength", Strength}}); }

  int64_t EndTime = 0;
  float Strength = 0;
};

}  // namespace Tidewell
