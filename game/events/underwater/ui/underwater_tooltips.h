#pragma once

#include <string>
#include <vector>

#include "base/math/vector.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/tooltips/tooltip_model.h"

namespace Tidewell {

class RectTransform;

// The goods of one personal goal, beside its marker on the leaderboard.
struct UnderwaterRewardTooltipModel final : BaseUiElementModel, IUIInteractionTypeHolder {
  Ref<RectTransform> TargetRectTransform;
  std::string Title;  // A key.
  int RewardId = 0;   // From 0.
  int Points = 0;     // The pearls the goal asks for.
  Vector2 Offset;
  std::vector<ConsumableInfo> Consumables;
};

// What the event can pay, beside the start popup's help button.
struct UnderwaterTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetTransform;
  Vector2 Offset;
  std::vector<ConsumableInfo> Rewards;
};

// One good of either tooltip.
struct UnderwaterTooltipItemModel final : BaseUiElementModel {
  ConsumableInfo Reward;
};

}  // namespace Tidewell
