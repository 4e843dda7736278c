#pragma once

#include <optional>

#include "base/async/task.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/clan_role.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IPlayer;
class IStateModel;
class RectTransform;
class NeighborhoodModel;
class NeighborhoodState;

// What a clan info view shows: the clan is asked for anew at every use, so a refresh reads the record as it is now.
struct ClanInfoViewData final : public virtual Object {
  Ref<IStateModel> PlayerState;
  std::function<Ref<NeighborhoodModel>()> GetNeighborhoodModel;
  Weak<NeighborhoodState> State;
};

// Any clan but the player's own: chosen in a search, or whose emblem was tapped elsewhere.
struct ClanInfoPopupModel final : BaseUiElementModel {
  Ref<IStateModel> PlayerState;
  Ref<NeighborhoodModel> ClanModel;
  Weak<NeighborhoodState> State;
  Ref<Tidewell::ClanInfoViewData> ClanInfoViewData;
  Ref<IUiElementModel> PreviousPopup;  // Shown again on Back; none only hides.
  bool HideButtons = false;            // The clan only: no back, join or request.
};

// The emblem editor's: the emblem it starts with and, after Done, the one chosen; the popup that opened it shows again
// when it closes. That form keeps this model for its emblem, so the way back to it is weak.
struct IconChangePopupModel final : BaseUiElementModel {
  Weak<IUiElementModel> PreviousPopup;
  ClanLogo Logo;
};

// The form that founds a clan. What was typed is kept here while the emblem editor is open.
struct ClanCreateTabModel final : BaseUiElementModel {
  std::function<int()> GetUserLevel;
  std::function<Ref<NeighborhoodModel>()> GetNeighborhoodModel;  // Not valid for a player in no clan.
  std::function<bool(const std::string&)> CanCreateClan;
  std::function<int()> GetCreationCost;
  Weak<NeighborhoodState> State;
  Ref<Tidewell::IconChangePopupModel> IconChangePopupModel;  // The editor's, while one was opened from the tab.
  std::optional<ClanCreationData> ClanDataCreation;          // The form as it was when the tab last went away.
};

// The info tab of a member's clan popup: the player's own clan.
struct ClanInfoTabModel final : BaseUiElementModel {
  std::function<Ref<NeighborhoodModel>()> GetNeighborhoodModel;
  std::function<int()> GetUserLevel;
  Ref<IStateModel> PlayerState;
  Weak<NeighborhoodState> State;
  Ref<Tidewell::ClanInfoViewData> ClanInfoViewData;
};

// The search tab of both clan popups.
struct ClanSearchTabModel final : BaseUiElementModel {
  Ref<IStateModel> PlayerState;
  std::function<const std::vector<Ref<NeighborhoodModel>>&()> GetFoundClans;  // The last page found.
  std::function<Ref<NeighborhoodModel>()> GetNeighborhoodModel;               // Not valid for a player in no clan.
  Weak<NeighborhoodState> State;
  // What the player searched for last: back from a clan's popup, a request or an alert, the search stands as it was,
  // until the clan house is opened anew.
  std::string SearchText;
};

// The clan popup of a player in no clan: the clans to join, and the form to found one.
struct NeighborhoodCreatePopupModel final : BaseUiElementModel {
  enum class Tab { Search, Create };
  Tab DefaultTab = Tab::Search;
  Weak<NeighborhoodState> State;
  Ref<Tidewell::ClanSearchTabModel> ClanSearchTabModel;
  Ref<Tidewell::ClanCreateTabModel> ClanCreateTabModel;
};

// The clan popup of a member: the player's clan.
struct NeighborhoodViewPopupModel final : BaseUiElementModel {
  enum class Tab { Info, Search };
  Tab DefaultTab = Tab::Info;
  Weak<NeighborhoodState> State;
  Ref<Tidewell::ClanInfoTabModel> ClanInfoTabModel;
  Ref<Tidewell::ClanSearchTabModel> ClanSearchTabModel;
};

// The form in which the leader and the elders change their clan.
struct ClanEditPopupModel final : BaseUiElementModel {
  Ref<IUiElementModel> PreviousPopup;  // Shown again when the form closes.
  std::function<int()> GetUserLevel;
  std::function<Ref<NeighborhoodModel>()> GetNeighborhoodModel;
  Weak<NeighborhoodState> State;
  Ref<Tidewell::IconChangePopupModel> IconChangePopupModel;
};

// One member in a clan's list. For a member of that clan a tap on the line calls `Clicked` with it.
struct MemberListItemModel final : BaseUiElementModel {
  Ref<IPlayer> MemberInfo;
  Ref<NeighborhoodModel> ClanModel;
  bool IsOwn = false;  // The player's own line.
  bool PlayerIsInClan = false;
  bool UserInRegatta = false;
  std::function<void(Ref<IUiElement>)> Clicked;
  std::function<void(ClanRole)> RoleChanged;  // Set by the shown line: it shows the new role at once.
};

// What the player may do to a tapped member: visit them and, for a member of a lower role, promote, demote, hand the
// lead over or remove them.
struct MemberOptionsTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;  // The tapped line.
  std::string MemberName;
  std::function<Task<ClanRole>()> GetPlayerRole;
  std::function<ClanRole()> GetMemberRole;
  Action VisitUser;
  std::function<void(ClanRole)> SetRole;
  Action Kick;
};

// One clan of a search; a tap on it calls `Selected`.
struct ClanListItemModel final : BaseUiElementModel {
  Ref<NeighborhoodModel> ClanModel;
  std::function<void(Ref<NeighborhoodModel>)> Selected;
};

}  // namespace Tidewell
