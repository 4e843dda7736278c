#pragma once

#include <string>

#include "base/async/task.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class ILocationItemConfig;
class Sprite;

// Marks a decoration new in the town's shop, and announces that it was given.
Task<> MarkNewInShop(std::string uid);

// Puts a decoration into the town's store, marks it new in the shop, and shows the decoration reward popup. Ends
// when the player has closed that popup.
struct GiveDecorationRewardCommand {
  GiveDecorationRewardCommand(ConsumableInfo consumableInfo, Ref<Sprite> icon)
      : _consumableInfo(std::move(consumableInfo)), _icon(std::move(icon)) {}

  Task<> Execute(this GiveDecorationRewardCommand self);

private:
  ConsumableInfo _consumableInfo;
  Ref<Sprite> _icon;
};

// Grants a decoration as the reward of another feature: into the town's store, announced, with its popup. Ends once
// the popup is on screen.
class GiveRewardDecorationCommand final : public virtual Object {
public:
  GiveRewardDecorationCommand(Ref<ILocationItemConfig> locationItemConfig, int count)
      : _locationItemConfig(std::move(locationItemConfig)), _count(count) {}

  std::string AddReason;
  std::string AddReasonContext;
  bool SkipFlyAnimation = false;   // The plain decoration reward popup.
  bool SkipAddConsumable = false;  // The caller has added it already.

  Task<> Execute();
  // What Execute adds unless SkipAddConsumable, for a caller that writes it with a mark of its own.
  AddConsumablesCommand Goods() const;

private:
  Ref<ILocationItemConfig> _locationItemConfig;
  int _count = 0;
};

}  // namespace Tidewell
