/*
 * Ties the shop button to a single popup model, built once the shop module has initialised and
 * reused by each click. Hiding the popup has the module update its entries' novelty, and the
 * novelty message redraws the badge.
 */
#include "game/commerce/shop/popup/shop_ui_element.h"

#include "engine/canvas/controls/button.h"
#include "game/commerce/shop/popup/shop_popup.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/widgets/badges/count_badge.h"

namespace Tidewell {

Task<> ShopUiElement::OnCreateElement() {
  // Not awaited, so creating the element does not wait for the shop module.
  Connect().Forget();
  return SimpleUiElement::OnCreateElement();
}

Task<> ShopUiElement::OnDestroyElement() {
  // Null until Connect is past its wait; an element destroyed earlier has nothing to hide.
  return _popup ? HideElementSafeCommand(std::exchange(_popup, nullptr)).Execute() : Task<>();
}

Task<> ShopUiElement::Connect() {
  const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
  co_await shop->Initialize().WithToken(Lifetime());
  _popup = New<ShopPopupModel>(shop);
  _popup->OnHide = Bind(shop, [shop = shop.Get()] { shop->UpdateShopItemsNovelty(); });
  // Must follow the assignment of _popup, which UpdateBadge dereferences unchecked.
  UpdateBadge();
  EngineEvents() += _shopButton->OnClick.Subscribe(this, [this] { return ShowElementCommand(_popup, true).Execute(); });
  EngineEvents() += Message::Other::ShopItemsNoveltyUpdated::Subscribe(this, &ShopUiElement::UpdateBadge);
}

void ShopUiElement::UpdateBadge() const {
  CountBadge{_noveltyMarker, _newShopItemsCount}.Show(_popup->Shop->NewShopItemTotalCount());
}

REGISTER_STORED(ShopUiElement);

}  // namespace Tidewell
