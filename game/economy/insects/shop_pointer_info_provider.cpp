/*
 * The uid is loaded before the shop command starts, and an empty one is passed on unchanged.
 */
#include "game/economy/insects/shop_pointer_info_provider.h"

#include "game/commerce/shop/pointer/show_shop_item_command.h"

namespace Tidewell {

Task<> IShopPointerInfoProvider::ShowNeededItemInShop() {
  co_await ShowShopItemCommand{.ShopItemUid = co_await LoadItemUid(), .Timeout = Timeout()}.Execute();
}

}  // namespace Tidewell
