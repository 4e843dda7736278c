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

  MODEL_VALUE(bool, RateWindowShowed, "nativeRateClicked");
  MODEL_VALUE(std::string, LocationCompleteReason, "locationCompleteReason");
  MODEL_VALUE(bool, ForceServerRateShown, "forceServerRateShown");
  MODEL_VALUE(uint32_t, ForceRateSessionsCounter, "forceRateSessionsCounter");
};

}  // namespace Tidewell
