/*
 * Stores the time of the last request as an unsigned 32-bit number; reading and writing convert it
 * in opposite directions, so the two conversions must stay a pair.
 */
#include "game/profile/player/rate_model.h"

#include "game/core/time/time_utility.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class RateModel final : public IRateModel {
public:
  using IRateModel::IRateModel;

  DateTime LastRateTime() const override { return ToDateTime(Read<uint32_t>(LAST_RATE_KEY)); }
  void SetLastRateTime(DateTime time) override { Write(LAST_RATE_KEY, ToServerTime(time)); }

private:
  static constexpr char LAST_RATE_KEY[] = "lastRequestTime";
};

REGISTER_STATE_MODEL(RateModel, "rate");

}  // namespace Tidewell
