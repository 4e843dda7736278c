#pragma once

#include <functional>
#include <string>

#include "base/time/date_time.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Sprite;
class UnderwaterLocationRewards;

// The dive's leaderboard: the room's divers by pearls, the player's own goals, the time left, and the way down.
struct UnderwaterLeaderboardModel final : BaseUiElementModel {
  Ref<ILocationEventTop> Top;
  std::string PlayerUid;
  DateTime EndTime;
  int Score = 0;
  Ref<UnderwaterLocationRewards> Rewards;
  Ref<Sprite> ScoreImage;
  std::function<void()> OnPlay;  // None at the event's end: the popup then only closes.
};

// One diver of the room.
struct UnderwaterLeaderboardLineModel final : BaseUiElementModel {
  std::string PlayerUid;
  std::string Name;
  int Place = 0;  // From 1.
  int Score = 0;
  bool IsPlayer = false;
  Ref<Sprite> ScoreImage;
};

// One personal goal: its pearls, and whether the player has reached it.
struct UnderwaterLineRewardModel final : BaseUiElementModel {
  int Points = 0;
  bool Reached = false;
};

}  // namespace Tidewell
