/*
 * Keeps the state and last opening time of the balloon gift under two keys of the model's path.
 * States are stored as text, so the converter stands between the property and the callers in both
 * directions, while the time passes through as raw server time.
 */
#include "game/profile/locations/balloon_gift_model.h"

#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

BalloonState BalloonStateConverter::ToEnum(std::string_view text) {
  if (text == "wait") return BalloonState::Wait;
  if (text == "active") return BalloonState::Active;
  // Reached by "idle" as well as by unknown text, but only the latter is logged.
  if (text != "idle") LogUnknownArgumentError("value", text);
  return BalloonState::Idle;
}

std::string BalloonStateConverter::ToString(BalloonState state) {
  if (state == BalloonState::Wait) return "wait";
  if (state == BalloonState::Active) return "active";
  if (state != BalloonState::Idle) LogUnknownArgumentError("value", EnumName(state));
  return "idle";
}

class BalloonGiftModel final : public BaseModel, public IBalloonGiftModel {
public:
  using BaseModel::BaseModel;

  BalloonState State() const override {
    const std::string text = _state.ReadValue(Pipe());
    // Blank text and "0" count as no state yet; catching them here keeps ToEnum() from logging
    // them as unknown.
    return IsBlank(text) || text == "0" ? BalloonState::Idle : BalloonStateConverter::ToEnum(text);
  }
  void SetState(BalloonState state) override { _state.SetValue(Pipe(), BalloonStateConverter::ToString(state)); }

  uint32_t LastOpenTime() const override { return _lastOpenTime.ReadValue(Pipe()); }
  void SetLastOpenTime(uint32_t serverTime) override { _lastOpenTime.SetValue(Pipe(), serverTime); }

private:
  static constexpr char LAST_OPEN_TIME_KEY[] = "lastTime";
  static constexpr char STATE_KEY[] = "state";

  ModelProperty<uint32_t> _lastOpenTime{PathOf(LAST_OPEN_TIME_KEY)};
  ModelProperty<std::string> _state{PathOf(STATE_KEY)};
};

REGISTER_LOCATION_MODEL(BalloonGiftModel, "inAppGiftPack");

}  // namespace Tidewell
