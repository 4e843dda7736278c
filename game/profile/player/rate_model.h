#pragma once

#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"

namespace Tidewell {

// What the rating prompts remember from one session to the next.
class IRateModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  // 1970 while no prompt waits for its cooldown.
  virtual DateTime LastRateTime() const = 0;
  virtual void SetLastRateTime(DateTime time) = 0;

  static constexpr char RATE_WINDOW_SHOWED_KEY[] = "nativeRateClicked";
  static constexpr char LOCATION_COMPLETE_REASON_KEY[] = "locationCompleteReason";
  static constexpr char FORCE_SERVER_RATE_SHOWN_KEY[] = "forceServerRateShown";
  static constexpr char FORCE_RATE_SESSION_KEY[] = "forceRateSessionsCounter";

  MODEL_VALUE(bool, RateWindowShowed, RATE_WINDOW_SHOWED_KEY);
  MODEL_VALUE(std::string, LocationCompleteReason, LOCATION_COMPLETE_REASON_KEY);
  MODEL_VALUE(bool, ForceServerRateShown, FORCE_SERVER_RATE_SHOWN_KEY);
  MODEL_VALUE(uint32_t, ForceRateSessionsCounter, FORCE_RATE_SESSION_KEY);
};

}  // namespace Tidewell
