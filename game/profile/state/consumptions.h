#pragma once

#include "base/json/json.h"

namespace Tidewell {

// The diamonds spent on one day.
struct DiamondConsumption {
  static DiamondConsumption FromJson(const Json& json);
  Json ToJson() const;

  uint32_t Count = 0;
  int64_t Date = 0;
};

// One purchase with real money.
struct RealCurrencyConsumption {
  static RealCurrencyConsumption FromJson(const Json& json);
  Json ToJson() const;

  uint32_t Count = 0;
  int64_t Date = 0;
  std::string RealProductId;
};

}  // namespace Tidewell
