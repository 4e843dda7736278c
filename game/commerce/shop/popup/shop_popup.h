#pragma once

#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The shop: a strip of tabs, and the entries of one of them.
struct ShopPopupModel final : BaseUiElementModel {
  explicit ShopPopupModel(Ref<IShopItemsModule> module) : Shop(std::move(module)) {}

  Ref<IShopItemsModule> Shop;
  std::optional<ShopFocusedItemInfo> Focus;  // Used up by the next opening.
};

}  // namespace Tidewell
