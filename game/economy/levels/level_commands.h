#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/profile/player/reward_source.h"
#include "game/services/localization/localization_tag.h"

namespace Tidewell {

struct GetCurrentLevelCommand {
  Task<int> Execute() const;
};

// Raises the level, up to the cap, and pays all the rewards: at once, or through one popup for the last level.
struct AddLevelCommand {
  Task<> Execute(this AddLevelCommand self);

  int LevelCount = 1;
  bool ShowPopup = false;
};

// Shows the popups of levels that were reached away from the town, lowest first, and waits until all have closed.
struct ShowUserLevelUpPopupsCommand {
  Task<> Execute(this ShowUserLevelUpPopupsCommand self);

  std::vector<int> AchievedLevels;
};

// Pays rewards that the profile holds as earned: all of them, or as much of a list as is still owed.
struct ProcessUnreceivedRewardCommand {
  Task<> Execute(this ProcessUnreceivedRewardCommand self);

  std::optional<std::vector<ConsumableAmount>> RequiredConsumables{};
  // A point of the interface; without one, the rewards drop in the middle of the map's view.
  std::optional<Vector3> EffectPosition{};
  std::string SourceActionName{};
  std::string SourceObjectName{};
  // Whether a popup lists the rewards first, and they fly from it once it closes: for those that a start finds still
  // owed, whose own popup was left unclaimed.
  bool ListsFirst = false;
  // The popup that showed them flies them to their counters: the grant is silent and flies nothing.
  bool FlownByItsPopup = false;
  // The source its rewards were recorded with, struck off first.
  RewardSource From{};
};

// Lists, in the list of what is still the player's, what a start has just granted for another reason: a purchase that
// the store confirmed after the game had closed. The reason's text is given with its tags; it pays nothing.
struct ShowDeliveredAtStartCommand {
  Task<> Execute(this ShowDeliveredAtStartCommand self);

  std::vector<ConsumableAmount> Goods;
  std::string ReasonLocalizationKey;
  std::vector<LocalizationTag> ReasonTags;
};

// Pays what a popup recorded as owed as it is taken: as much of the grant's goods as the record still holds, struck
// off the record in the same write (`GrantWithMarkCommand`). What a start's list has paid meanwhile is not paid again.
Task<ConsumableChanges> PayOwedRewards(AddConsumablesCommand grant, RewardSource from = {});

inline constexpr char LevelUpSourceAction[] = "levelUp";

// The sources that the list of what is still the player's names for a level's rewards and for its gifts on the way.
inline RewardSource LevelUpSource(int level) { return {"reward.from.level", "level", std::to_string(level)}; }
inline const RewardSource PurchaseSource{"reward.from.purchase"};
inline RewardSource LevelGiftSource(int level) { return {"reward.from.level_gift", "level", std::to_string(level)}; }

}  // namespace Tidewell
