#pragma once

#include "base/math/vector.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IItemConsumableAttachment;
class ItemConsumableConfig;
class RectTransform;

// What a bank bundle holds: its currency and one line for each extra.
struct BankBundleTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetTransform;
  Vector2 Offset;
  std::vector<Ref<IItemConsumableAttachment>> ItemConsumableAttachments;
  Ref<ItemConsumableConfig> CommodityConfig;
  int CommodityQuantity = 0;
};

struct BankTooltipItemModel final : BaseUiElementModel {
  Ref<IItemConsumableAttachment> ItemConsumableAttachment;
};

}  // namespace Tidewell
