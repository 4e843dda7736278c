#include "game/commerce/shop/catalogue/shop_configs.h"

namespace Tidewell {

std::vector<Ref<IShopTabInfo>> ShopItemsConfig::CreateTabs() const {
  std::vector<Ref<IShopTabInfo>> tabs;
  for (const auto& tab : _shopTabInfos) tabs.push_back(DeepCopy(tab));
  return tabs;
}

ShopItemInfos AbTestShopItemsConfig::ReplacementsFor(ShopGroupType groupType) const {
  for (const auto& [type, entries] : _shopItemsReplacers)
    if (type == groupType) return {entries.begin(), entries.end()};
  return {};
}

REGISTER_STORED(ShopItemsConfig);
REGISTER_STORED(ShopGroupItemsConfig);
REGISTER_STORED(AbTestShopItemsConfig);

}  // namespace Tidewell
