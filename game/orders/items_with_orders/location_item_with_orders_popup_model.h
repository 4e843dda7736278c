#pragma once

#include <functional>

#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOrder;
class ItemConsumableConfig;
class Sprite;

// The orders of an item with orders, one customer's, filled one at a time.
struct LocationItemWithOrdersPopupModel final : BaseUiElementModel {
  std::function<std::vector<Ref<IOrder>>()> GetOrders;
  std::function<void(std::string orderId, Action onComplete, Action onFailure)> CompleteOrder;
  AssetReference ClickClip;
  AssetReference TradeClip;
  std::function<void(Ref<ItemConsumableConfig>)> LensClicked;
  std::string HeaderLocalizationKey;
  Ref<Sprite> CustomerBackground;
  Ref<Sprite> CustomerPortrait;
  std::string CustomerHelloKey;  // Empty keeps the template's.
};

// The bubble over such an item; its check mark says whether some order can be filled now.
class OrdersFromLocationItemBubbleModel final : public ClickableBubbleModel {
public:
  bool ShowCheckmark = false;
  std::function<bool()> GetCheckmarkState;
};

class ItemWithOrdersBubbleModel final : public ClickableBubbleModel {
public:
  std::function<bool()> CanCompleteAnyOrder;
};

}  // namespace Tidewell
