#pragma once

#include "game/social/clans/clan_role.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IPlayer;
class NeighborhoodModel;
class NeighborhoodState;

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

// One member of the player's clan, with what the player may do to them.
struct ClanMemberLineModel final : BaseUiElementModel {
  Ref<IPlayer> Player;
  ClanRole Role = ClanRole::Member;
  bool IsSelf = false;
  bool CanPromote = false;
  bool CanDemote = false;
  bool CanMakeLeader = false;
  bool CanKick = false;
  Action OnVisit;
  Action OnPromote;
  Action OnDemote;
  Action OnMakeLeader;
  Action OnKick;
};

// One clan of a search.
struct ClanListLineModel final : BaseUiElementModel {
  Ref<NeighborhoodModel> Clan;
  int MembersLimit = 30;
  Action OnJoin;
};

}  // namespace Tidewell
