#pragma once

#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class IShopItemsConfig : public virtual Object {
public:
  // Copies, so that the asset never changes.
  virtual std::vector<Ref<IShopTabInfo>> CreateTabs() const = 0;
};

// The shop's tabs. The pack builder fills them from the ".shop" files.
class ShopItemsConfig final : public BaseConfig, public IShopItemsConfig, public IAssetsHolder {
public:
  std::vector<Ref<IShopTabInfo>> CreateTabs() const override;
  std::vector<AssetUid> GetAssets() const override { return AssetsOf(_shopTabInfos); }

private:
  std::vector<Ref<ShopTabInfo>> _shopTabInfos;

  STORED(ShopItemsConfig, BaseConfig, _shopTabInfos);
};

// Entries that are appended to a tab, with their texts.
class ShopGroupItemsConfig final : public BaseConfig, public IAssetsHolder {
public:
  const std::vector<Ref<ShopItemInfo>>& ShopItems() const { return _shopItems; }
  const AssetReference& LocalizationPack() const { return _localizationPackReference; }
  std::vector<AssetUid> GetAssets() const override { return AssetsOf(_shopItems); }

private:
  std::vector<Ref<ShopItemInfo>> _shopItems;
  AssetReference _localizationPackReference;

  STORED(ShopGroupItemsConfig, BaseConfig, _shopItems, _localizationPackReference);
};

// The entries that an A/B cohort sees in place of the usual ones.
class AbTestShopItemsConfig final : public BaseConfig {
public:
  // Those of the first replacer for that kind of tab.
  ShopItemInfos ReplacementsFor(ShopGroupType groupType) const;

private:
  struct ShopItemsReplacer {
    ShopGroupType _groupType{};
    std::vector<Ref<ShopItemInfo>> _shopItemInfos;

    STORED_RECORD(_groupType, _shopItemInfos);
  };

  std::vector<ShopItemsReplacer> _shopItemsReplacers;

  STORED(AbTestShopItemsConfig, BaseConfig, _shopItemsReplacers);
};

}  // namespace Tidewell
