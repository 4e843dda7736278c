#pragma once

#include <functional>
#include <vector>

#include "game/regatta/logic/regatta_state.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Camera;
class INeighborhoodService;
class IRegattaProvider;
class RectTransform;
class RegattaLeagueConfig;
class RegattaTask;
class RegattaWorldTopItem;
class ScrollRect;
class SceneObject;
class Sprite;

// The race view. The popups opened from it close it by hiding this model.
class RegattaPopupModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  Ref<INeighborhoodService> NeighborhoodService;
};

// The start of a regatta, or the countdown to the next one.
class RegattaNewSeasonPopupModel final : public BaseUiElementModel {
public:
  Tidewell::RegattaStateType RegattaStateType = Tidewell::RegattaStateType::Idle;
  Ref<Tidewell::RegattaSeasonInfo> RegattaSeasonInfo;
  bool RacesFromNextRegatta = false;  // The countdown then says why the player's clan sits this regatta out.
                                      // With a yacht club still to build: it is for the next regatta.
  bool NeedsClan = false;             // The countdown then says that a clan is the way into the race.
  bool NeedsYachtClub = false;        // Or that the boat sets out from a yacht club, still to be built.
  Action StartPopupShownAction;
  Action OnClicked;
  Action OnHideAction;
};

class RegattaTabsPopupModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  RegattaTabsState State = RegattaTabsState::Tasks;
  Ref<RegattaPopupModel> ShipModel;  // None when the popup was opened from another of the regatta's popups.
  int32_t NewLeague = 0;
  bool PlayRegattaEndAnimations = false;
};

class RegattaTabLeaguesModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  Ref<RegattaTabsPopupModel> TabModel;
  int32_t NewLeague = 0;   // The league after the regatta, for the end sequence.
  Action UnlockTabsPopup;  // The end sequence stops short of the leaderboard.
};

class RegattaTabsLeaderboardModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  Ref<RegattaTabsPopupModel> TabModel;
  Action HideRegattaTabsPopup;
  // An end sequence that finds no season reward to hand out lets the tabs popup take input again.
  Action UnlockTabsPopup;
};

// A clan of the season's standings, in the world top and in the leaderboard's panels.
struct RegattaWorldTopPopupItemModel final : BaseUiElementModel {
  Ref<RegattaWorldTopItem> TopItem;
  bool ShowChanges = false;
};

class RegattaTabsTaskModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  Ref<RegattaTabsPopupModel> TabModel;
};

// One task on the board, shared by the entries of the lists that show it.
class RegattaTaskItemModel final : public BaseUiElementModel {
public:
  Ref<RegattaTask> Task;
  bool Selected = false;
  bool Locked = false;  // The task needs an item that the player does not have.
  std::function<void(Ref<RegattaTaskItemModel>)> ItemClickEvent;
  // Each entry that shows the model adds its own, and takes it away when it goes.
  Event<> UnSelectedEvent;
  Event<> UpdateVisualEvent;
  Ref<IRegattaProvider> RegattaProvider;
  bool IsHalfTime = false;  // Longer than the regatta has left.
};

}  // namespace Tidewell
