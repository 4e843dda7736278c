/*
 * Gives the shop its tabs as copies, and collects the assets of an A/B cohort's replacement
 * entries and checks them for repeated uids.
 */
#include "game/commerce/shop/catalogue/shop_configs.h"

#include <set>

#include "base/text/format.h"

namespace Tidewell {

std::vector<Ref<IShopTabInfo>> ShopItemsConfig::CreateTabs() const {
  std::vector<Ref<IShopTabInfo>> tabs;
  for (const auto& tab : _shopTabInfos) tabs.push_back(DeepCopy(tab));
  return tabs;
}

std::vector<AssetUid> AbTestShopItemsConfig::GetAssets() const {
  // Goes through every replacer, whichever tab group it belongs to.
  std::vector<AssetUid> assets;
  for (const auto& replacer : _shopItemsReplacers) AppendAssetsOf(assets, replacer._shopItemInfos);
  return assets;
}

// A replacer takes each entry's place by uid, so one uid twice would leave the second unused.
std::vector<std::string> AbTestShopItemsConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t r = 0; r < _shopItemsReplacers.size(); ++r) {
    // The set is new for each replacer, so the same uid may stand in two of them. Within one, the
    // uids "a", "b", "a" report the entry at index 2. Null entries are passed over.
    std::set<std::string> uids;
    const auto& entries = _shopItemsReplacers[r]._shopItemInfos;
    for (size_t e = 0; e < entries.size(); ++e)
      if (entries[e] && !uids.insert(entries[e]->ShopItemUid()).second)
        problems.push_back(Format("_shopItemsReplacers[{}]._shopItemInfos[{}]: {} is replaced twice", r, e,
                                  entries[e]->ShopItemUid()));
  }
  return problems;
}

REGISTER_STORED(ShopItemsConfig);
REGISTER_STORED(ShopGroupItemsConfig);
// The checked form goes with a class that has Validate().
REGISTER_CHECKED_STORED(AbTestShopItemsConfig);

}  // namespace Tidewell
