#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/time/date_time.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"

namespace Tidewell {

class IOlympiaLocationConfig;
class IOlympiaLocationModule;
class OlympiaLocationRewards;
class RectTransform;
class Sprite;

// The leaderboard event's first popup: its banner, what its places earn, and the way there.
struct OlympiaInfoPopupModel final : BaseUiElementModel {
  std::function<Ref<IOlympiaLocationModule>()> LocationModule;
  std::function<Ref<IOlympiaLocationConfig>()> LocationConfig;
  std::function<std::string()> PlayerName;
  std::function<Ref<OlympiaLocationRewards>()> Rewards;
};

// The room's leaderboard, in three tabs: the world, the player's region, and the room with its prizes.
struct OlympiaLeaderboardPopupModel final : BaseUiElementModel {
  Ref<ILocationEventTop> Top;
  Ref<Sprite> TokenImage;
  Ref<OlympiaLocationRewards> Rewards;
  DateTime EndDate;
  std::function<void()> OnPlay;
  std::function<void()> OnClickInfo;
};

struct OlympiaLeaderboardTabModel final : BaseUiElementModel {
  LocationEventTopRows CurrentTop;
  Ref<Sprite> TokenImage;
  Ref<OlympiaLocationRewards> Rewards;  // Only the room's tab has them.
};

struct OlympiaLeaderboardLineModel final : BaseUiElementModel {
  std::string Name;
  int Place = 0;  // From 1.
  int Score = 0;
  Ref<Sprite> TokenImage;
  bool Rewards = false;  // The line has a gift that shows the prizes of its place.
  std::function<void(Ref<RectTransform>, int)> OnGiftClick;
};

struct OlympiaLeaderboardTabSelectorModel final : BaseTabSelectorModel {
  Ref<Sprite> Icon;
};

// How the leaderboard event is played.
struct OlympiaPopupInfoModel final : BaseUiElementModel {};

}  // namespace Tidewell
