#include "game/commerce/shop/catalogue/shop_configs.h"

namespace Tidewell {

std::vector<Ref<IShopTabInfo>> ShopItemsConfig::CreateTabs() const {
  std::vector<Ref<IShopTabInfo>> tabs;
  for (const auto& tab : _shopTabInfos) tabs.push_back(DeepCopy(tab));
  return tabs;
}

std::vector<AssetUid> AbTestShopItemsConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  for (const auto& replacer : _shopItemsReplacers) AppendAssetsOf(assets, replacer._shopItemInfos);
  return assets;
}

REGISTER_STORED(ShopItemsConfig);
REGISTER_STORED(ShopGroupItemsConfig);
REGISTER_STORED(AbTestShopItemsConfig);

}  // namespace Tidewell
