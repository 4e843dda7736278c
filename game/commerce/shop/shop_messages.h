/*
 * Declares the messages published on the bus about the shop: its opening, tab changes and closing,
 * each with the current tab, and what happens to single items.
 */
#pragma once

#include "game/commerce/shop/placing_result.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class IShopItemInfo;
class IShopTabInfo;
}  // namespace Tidewell

// The shop for buildings and decorations.
namespace Tidewell::Message::Shop {

struct Opened : BaseMessage<Opened> {
  Ref<IShopTabInfo> CurrentTab;
};
struct TabChanged : BaseMessage<TabChanged> {
  Ref<IShopTabInfo> CurrentTab;
};
struct Closed : BaseMessage<Closed> {
  Ref<IShopTabInfo> CurrentTab;
};
struct TriedToPlace : BaseMessage<TriedToPlace> {
  Ref<IShopItemInfo> ShopItemInfo;
  PlacingResult Result{};
};
struct BoughtItem : BaseMessage<BoughtItem> {
  Ref<IShopItemInfo> Item;
};
struct TapItem : BaseMessage<TapItem> {
  Ref<IShopItemInfo> Item;
};

}  // namespace Tidewell::Message::Shop

namespace Tidewell::Message::Other {
// Carries no count: a subscriber reads the current one itself, as ShopUiElement::UpdateBadge does
// from the shop module.
struct ShopItemsNoveltyUpdated : BaseMessage<ShopItemsNoveltyUpdated> {};
}  // namespace Tidewell::Message::Other
