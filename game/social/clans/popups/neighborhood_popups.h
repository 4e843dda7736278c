#pragma once

#include "base/async/task.h"
#include "game/social/clans/clan_role.h"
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

// The clan popup of a player in no clan: the clans to join, and the form to found one.
struct NeighborhoodCreatePopupModel final : BaseUiElementModel {
  enum class Tab { Search, Create };
  Tab DefaultTab = Tab::Search;
  Weak<NeighborhoodState> State;
};

// The clan popup of a member: the player's clan.
struct NeighborhoodViewPopupModel final : BaseUiElementModel {
  enum class Tab { Info, Search };
  Tab DefaultTab = Tab::Info;
  Weak<NeighborhoodState> State;
};

// The form in which the leader and the elders change their clan.
struct ClanEditPopupModel final : BaseUiElementModel {
  Weak<NeighborhoodState> State;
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
