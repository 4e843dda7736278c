#pragma once

#include <map>

#include "base/json/json.h"
#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

// Where a rules group of ad promotions stands.
enum class AdPromotionalState { Idle = 0, Showing = 1, Seen = 2, Interrupted = 3, Stopped = 4 };
ENUM_NAMES(AdPromotionalState, Idle, Showing, Seen, Interrupted, Stopped);

// The saved state of one rules group of promotions. Times are server seconds.
class AdPromotionalStateModel final : public virtual Object {
public:
  static Ref<AdPromotionalStateModel> FromJson(const Json& json);
  Json ToJson() const;

  uint32_t LastStartedTime = 0;
  uint32_t LastActivatedTime = 0;
  int ShowedCount = 0;  // Ads begun in the current window.
  int DayCount = 0;     // Ads begun on the current local day.
  AdPromotionalState State = AdPromotionalState::Idle;
};

using AdPromotionalStates = std::map<std::string, Ref<AdPromotionalStateModel>>;

// The player's ads, as saved under "video_ad".
struct AdStateModel {
  static AdStateModel FromJson(const Json& json);
  Json ToJson() const;

  // The stored map, or a new empty one that is not kept.
  AdPromotionalStates PromotionalState() const { return Promotional; }
  void SetPromotionalState(AdPromotionalStates states) { Promotional = std::move(states); }
  void IncreaseShowedCounter() { ++AllShowedCount; }

  uint32_t InitialTime = 0;  // When ads were first on for this player; 0 for not yet.
  int AllShowedCount = 0;    // Ads seen to their end, ever.
  AdPromotionalStates Promotional;
  bool DisabledByCheat = false;
};

}  // namespace Tidewell
