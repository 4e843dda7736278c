#pragma once

#include <functional>

#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOrder;

// One order of the pier popup, drawn as its customer's box on a shelf.
struct OrderSlotItemModel final : BaseUiElementModel {
  Ref<IOrder> Order;
  int AnimationPosition = 0;  // Its place in the list, which staggers its appearance.
  std::function<void(Ref<IOrder>)> Click;
  std::string BenefitBoosterKind;
  bool IsSelected = false;
  bool NeedShowPulseAnimation = false;  // Open orders that can be filled pulse.
  bool NeedShowAnimation = false;
};

// One order card of a giver whose orders all come from one character.
struct ExpeditionOrderSlotItemModel final : BaseUiElementModel {
  Ref<IOrder> Order;
  int AnimationPosition = 0;
  std::function<void(Ref<IOrder>)> Click;
  bool IsSelected = false;
};

// A good that the selected order needs, with what the player holds of it.
struct OrderRequireItemModel final : BaseUiElementModel {
  Ref<Tidewell::ItemConsumableConfig> ItemConsumableConfig;
  int Count = 0;
  int CurrentCount = 0;
};

struct ExpeditionOrderRequireItemModel final : BaseUiElementModel {
  Ref<Tidewell::ItemConsumableConfig> ItemConsumableConfig;
  int Count = 0;
  int CurrentCount = 0;
  std::function<void(Ref<Tidewell::ItemConsumableConfig>)> LensClicked;
};

// A good with a count: a reward, or what a customer asks for.
struct CustomerOderPopupItemModel final : BaseUiElementModel {
  ConsumableInfo Item;
  bool SkipTooltip = false;
};

}  // namespace Tidewell
