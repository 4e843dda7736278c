#pragma once

#include "base/async/task.h"
#include "base/events/bind.h"
#include "base/object/ref.h"

namespace Tidewell {

class IRegattaProvider;
class RegattaPopupModel;
class RegattaSeasonInfo;

// The regatta of the own town, or null away from it: on a friend's farm, on an island, and while a session ends. The
// regatta's popups open only where it is, and a popup that closes as the town goes opens no other.
Ref<IRegattaProvider> TownRegatta();

// The tab that the regatta's tabs popup shows first.
enum class RegattaTabsState : int32_t { Leagues = 0, Tasks = 1, Leaderboard = 2 };

// The one way into the regatta from the town: the popup that fits the state of the regatta. The season shop's lesson
// comes before the race once a session; asked again (the sticker or the club tapped once more), or from a button that
// says it leads to the race, the race opens.
struct ShowRegattaAutoCommand {
  bool ToTheRace = false;

  Task<> Execute(this ShowRegattaAutoCommand self);
};

// What "To the race" does: the race opens, or what the player lacks to sail in it is shown.
Action OpenTheRaceAction();

// The lessons of the regatta, the first that is due: the clan, the yacht club, the season shop. Yields whether one
// began.
struct ShowRegattaTutorialCommand {
  bool WithShop = true;

  Task<bool> Execute(this ShowRegattaTutorialCommand self);
};

// The race view, once per time.
struct ShowRegattaShipPopupCommand {
  static constexpr const char* REGATTA_HOUSE_ID = "yacht_club";
  Task<> Execute(this ShowRegattaShipPopupCommand self);
};

// The tabs popup: the leagues, the task board or the leaderboard.
struct ShowRegattaTabsPopupCommand {
  RegattaTabsState _state = RegattaTabsState::Tasks;
  Ref<RegattaPopupModel> _shipModel;
  int32_t _newLeague = 0;
  bool _playRegattaEndAnimations = false;
  Action _hideAction;

  Task<> Execute(this ShowRegattaTabsPopupCommand self);
};

// The buoys' reward cards; with the race view's model, taking them closes the race view too.
struct ShowRegattaChestPopupCommand {
  Ref<RegattaPopupModel> _shipModel;
  Task<> Execute(this ShowRegattaChestPopupCommand self);
};

// The end of a race: the place, its cup and its rewards.
struct ShowRegattaEndPopupCommand {
  Ref<RegattaPopupModel> _shipModel;
  Task<> Execute(this ShowRegattaEndPopupCommand self);
};

// The season shop. With `_showBuyLocationItemPopup` a bought decoration goes to the stock; otherwise placing starts.
struct ShowRegattaShopPopupCommand {
  bool _showBuyLocationItemPopup = false;
  Task<> Execute(this ShowRegattaShopPopupCommand self);
};

// The whole season's standings.
struct ShowRegattaWorldTopPopupCommand {
  Task<> Execute(this ShowRegattaWorldTopPopupCommand self);
};

// The members of the clan's boat and what each did in this regatta.
struct ShowRegattaStatisticsPopupCommand {
  Task<> Execute(this ShowRegattaStatisticsPopupCommand self);
};

// The rules of the regatta, opened at a page.
struct ShowRegattaInfoCommand {
  int32_t _pageIndex = 0;
  Task<> Execute(this ShowRegattaInfoCommand self);
};

// The start popup of a regatta, or the countdown to the next; no info shows "soon".
struct RegattaNewSeasonPopupCommand {
  Ref<RegattaSeasonInfo> _seasonInfo;
  Task<> Execute(this RegattaNewSeasonPopupCommand self);
};

}  // namespace Tidewell
