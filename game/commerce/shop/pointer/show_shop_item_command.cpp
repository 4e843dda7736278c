/*
 * Announces the pointer for an entry, then opens the shop popup focused on it and finishes with
 * the show command.
 */
#include "game/commerce/shop/pointer/show_shop_item_command.h"

#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/popup/shop_popup.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Taking self by value keeps the uid and timeout alive in the coroutine, even when the command was
// a temporary.
Task<> ShowShopItemCommand::Execute(this ShowShopItemCommand self) {
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish(self.ShopItemUid, self.Timeout);
  const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
  const auto popup = New<ShopPopupModel>(shop);
  if (shop) popup->Focus = shop->GetShopFocusedItemInfo(self.ShopItemUid);
  co_await ShowElementCommand(popup, true).Execute();
}

}  // namespace Tidewell
