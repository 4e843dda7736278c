#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/economy/consumables/configs/reward_item_info.h"
#include "game/economy/consumables/consumable_amount.h"

namespace Tidewell {

class IItemAttachment;

// Lists rewards that the caller grants, and flies them to their counters when the list has been closed.
struct ShowRewardsCommand {
  Task<> Execute(this ShowRewardsCommand self);

  std::vector<RewardItemInfo> Rewards;
};

struct BoxRewardsInfo {
  std::string AnimationName;
  std::vector<Ref<IItemAttachment>> Attachments;         // What is shown.
  std::vector<ConsumableAmount> ConsumablesAttachments;  // What is granted.
  std::string TitleLocalizationKey;
  std::string SourceActionName;
  std::string SourceObjectName;
  // Marks the box taken, in the grant's write (`GrantWithMarkCommand`).
  std::function<void()> MarkTaken;
};

// Shows a box to open, and grants its contents when it has gone.
struct GiveBoxRewardsCommand {
  Task<> Execute(this GiveBoxRewardsCommand self);

  BoxRewardsInfo Info;
};

}  // namespace Tidewell
