#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ItemConsumableConfig;
class RectTransform;
class Sprite;

// The tools that the pier's gift box can hold, beside the gift icon of the pier popup.
struct PierToolsTooltipModel final : BaseUiElementModel {
  std::vector<Ref<ItemConsumableConfig>> ItemConsumables;
  Ref<RectTransform> TargetTransform;
};

struct PierToolsTooltipItemModel final : BaseUiElementModel {
  Ref<Sprite> Icon;
};

}  // namespace Tidewell
