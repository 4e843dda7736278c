#pragma once

#include <optional>

#include "base/time/time_span.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/tooltips/tooltip_model.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

class RectTransform;
class Sprite;

// A title and a description beside a target, with an arrow towards it.
struct ConsumableTooltipModel : BaseUiElementModel, IUIInteractionTypeHolder {
  Ref<RectTransform> TargetRectTransform;
  std::string Title;  // Both are keys.
  std::string Description;
  std::vector<LocalizationTag> DescriptionTags;
  float Offset = 0;  // 0 leaves it to the template.
};

// A title and a row of goods beside a target.
struct ConsumablesTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::string TitleKey;
  std::vector<ConsumableInfo> Consumables;
  bool ShowArrows = false;
};

// A title, maybe a duration, and a description beside a target.
struct ContractPierTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::string TitleKey;
  std::optional<TimeSpan> Duration;
  std::string DescriptionKey;
};

// A row of rewards on one side of a target.
struct RewardTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetTransform;
  std::vector<ConsumableAmount> Consumables;
  Tidewell::BoundSnapType BoundSnapType = Tidewell::BoundSnapType::Auto;
};

// Over an item's pivot: its name, how much is left in it, and what it yields.
struct ItemResourceTooltipModel final : BaseUiElementModel {
  std::string TitleLocalizationKey;
  std::function<uint32_t()> Resource;
  std::vector<Ref<Sprite>> ConsumableIcons;
};

// Names the level from which something can be had.
struct LevelTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::string TitleKey;
  std::string DescriptionKey;
  LocalizationTag DescriptionTag;
};

}  // namespace Tidewell
