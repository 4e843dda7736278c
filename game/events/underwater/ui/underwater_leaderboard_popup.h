#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/time/date_time.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IUnderwaterLocationModule;
class RectTransform;
class ScrollRect;
class SceneObject;
class UnderwaterPersonalReward;

// The score each diver showed on the leaderboard last time, so that the next opening sinks them from there. The
// player's own lives in the dive's record and outlasts a restart; the others' last as long as the session.
class UnderwaterSubmarineMemory {
public:
  static int GetPoints(const std::string& userUid);
  static void SetPoints(const std::string& userUid, int points);
  // Forgets the others' scores; the player's stays in the record.
  static void Clear();

private:
  static std::map<std::string, int>& Points();
};

// The dive's leaderboard: a deep sea in which every diver of the room hangs at the depth of their pearls.
struct UnderwaterLeaderboardModel final : BaseUiElementModel {
  // At the event's end: every line sinks from the surface, and the player's ends in the final popup.
  bool PlayFinishAnimation = false;
  std::function<std::string()> PlayerId;
  std::function<DateTime()> EndTime;
  std::function<std::pair<bool, std::vector<Ref<UnderwaterPersonalReward>>>()> GetPersonalRewards;
  std::function<Ref<ILocationEventTop>()> GetLeaderboardTop;
};

// Opens the leaderboard over a loading popup while the room is read. Past the joining deadline, for a player who
// never joined, a tap on an object only says so over it.
class ShowUnderwaterLeaderboardCommand {
public:
  ShowUnderwaterLeaderboardCommand(bool playFinishAnimation = false, std::function<void()> onHide = nullptr,
                                   Ref<SceneObject> fromGameObject = nullptr,
                                   Ref<ILocationEventTop> locationEventTop = nullptr);

  // True when the leaderboard opened.
  Task<bool> Execute(this ShowUnderwaterLeaderboardCommand self);

  static Ref<IUnderwaterLocationModule> GetUnderwaterModule();

private:
  bool _playFinishAnimation = false;
  std::function<void()> _onHide;
  Ref<SceneObject> _fromGameObject;
  Ref<ILocationEventTop> _locationEventTop;
};

}  // namespace Tidewell
