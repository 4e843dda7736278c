#pragma once

#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/configs/base_config.h"
#include "game/services/localization/localization_pack_reference.h"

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

// Entries that a tab appends to its own.
class IShopGroupItemsConfig : public virtual Object {
public:
  virtual ShopItemInfos ShopItems() const = 0;
};

// Entries that are appended to a tab, with their texts.
class ShopGroupItemsConfig final : public BaseConfig,
                                   public IShopGroupItemsConfig,
                                   public IAssetsHolder,
                                   public ILocalizationPackReferenceConfig {
public:
  ShopItemInfos ShopItems() const override { return {_shopItems.begin(), _shopItems.end()}; }
  const AssetReference& LocalizationPack() const override { return _localizationPackReference; }
  void SetLocalizationPack(AssetReference pack) override { _localizationPackReference = std::move(pack); }
  std::vector<AssetUid> GetAssets() const override { return AssetsOf(_shopItems); }

private:
  std::vector<Ref<ShopItemInfo>> _shopItems;
  AssetReference _localizationPackReference;

  STORED(ShopGroupItemsConfig, BaseConfig, _shopItems, _localizationPackReference);
};

// Entries that stand in a tab's place for the entries of the same uids.
struct ShopItemsReplacer {
  ShopGroupType _groupType{};
  std::vector<Ref<ShopItemInfo>> _shopItemInfos;

  ShopGroupType GroupType() const { return _groupType; }
  const std::vector<Ref<ShopItemInfo>>& ShopItemInfos() const { return _shopItemInfos; }

  STORED_RECORD(_groupType, _shopItemInfos);
};

// The entries that an A/B cohort sees in place of the usual ones.
class IAbTestShopItemsConfig : public virtual Object {
public:
  virtual const std::vector<ShopItemsReplacer>& ShopItemsReplacers() const = 0;
};

class AbTestShopItemsConfig final : public BaseConfig, public IAbTestShopItemsConfig, public IAssetsHolder {
public:
  const std::vector<ShopItemsReplacer>& ShopItemsReplacers() const override { return _shopItemsReplacers; }
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

private:
  std::vector<ShopItemsReplacer> _shopItemsReplacers;

  STORED(AbTestShopItemsConfig, BaseConfig, _shopItemsReplacers);
};

}  // namespace Tidewell
