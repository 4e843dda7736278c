#pragma once

#include "game/economy/levels/level_config.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class LevelUpFakeItemTrait;

// A cell of the level-up popup's rewards.
struct LevelUpRewardItemModel final : BaseUiElementModel {
  explicit LevelUpRewardItemModel(Ref<IItemConsumableAttachment> reward)
      : ItemConsumableAttachment(std::move(reward)) {}

  Ref<IItemConsumableAttachment> ItemConsumableAttachment;
};

// A cell of its unlocks. Exactly one of the two is set.
struct LevelUpUnlockedItemModel final : BaseUiElementModel {
  Ref<Tidewell::LevelUpUnlockedItemInfo> LevelUpUnlockedItemInfo;
  Ref<LevelUpFakeItemTrait> FakeItem;
};

// A cell for each unlock, and one more after an item that has a fake item.
std::vector<Ref<LevelUpUnlockedItemModel>> UnlockedItemModels(const LevelUnlocks& unlocks);

}  // namespace Tidewell
