#pragma once

#include "base/async/task.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"

namespace Tidewell {

class Sprite;

enum class ShopGroupType { Buildings = 10, Animals = 20, Trees = 30, Decors = 40, Flags = 50 };
ENUM_NAMES(ShopGroupType, Buildings, Animals, Trees, Decors, Flags);

using ShopItemInfos = std::vector<Ref<IShopItemInfo>>;

// One tab of the shop, and which of its entries count as new.
class IShopTabInfo : public IAssetsHolder {
public:
  virtual ShopGroupType GroupType() const = 0;
  virtual const std::string& ShopTabUid() const = 0;  // Also the key of its header.
  virtual const Ref<Sprite>& Icon() const = 0;
  virtual bool HideDescription() const = 0;

  // Its own entries and the appended ones; empty before Initialize.
  virtual const ShopItemInfos& GetShopItemInfos() const = 0;
  virtual const ShopItemInfos& NewShopItems() const = 0;
  int NewShopItemCount() const { return static_cast<int>(NewShopItems().size()); }

  // Each of `replacements` takes the place of the entry with its uid.
  virtual Task<> Initialize(ShopItemInfos replacements) = 0;
  virtual void InitializeNovelty(int level, const std::vector<std::string>& newShopItemUids) = 0;

  // Whether the new entries have changed; `newItemUids` gets theirs, to be kept for the next start. With uids, only
  // those entries can become new, and do so as just unlocked. A tab that shows no novelty gives none.
  virtual bool TryUpdateShopItemsNovelty(int level, const std::vector<std::string>& unlockedItemUids,
                                         std::vector<std::string>& newItemUids) = 0;
};

class ShopTabInfo final : public IShopTabInfo {
public:
  ShopGroupType GroupType() const override { return _groupType; }
  const std::string& ShopTabUid() const override { return _headerLocalizationKey; }
  const Ref<Sprite>& Icon() const override { return _icon; }
  bool HideDescription() const override { return _hideDescription; }
  const ShopItemInfos& GetShopItemInfos() const override { return _updatedShopItems; }
  const ShopItemInfos& NewShopItems() const override { return _newShopItems; }
  Task<> Initialize(ShopItemInfos replacements) override;
  void InitializeNovelty(int level, const std::vector<std::string>& newShopItemUids) override;
  bool TryUpdateShopItemsNovelty(int level, const std::vector<std::string>& unlockedItemUids,
                                 std::vector<std::string>& newItemUids) override;
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

private:
  Task<> AppendAdditionalItems();
  bool TryRemoveObsoleteShopItems(int level);
  bool TryAddNewShopItems(int level, const std::vector<std::string>& unlockedItemUids);

  ShopGroupType _groupType = ShopGroupType::Buildings;
  TextKey _headerLocalizationKey;
  Ref<Sprite> _icon;
  std::vector<Ref<ShopItemInfo>> _shopItemInfos;
  bool _hideDescription = false;
  bool _showItemNovelty = false;
  AssetReference _additionalItems;  // A ShopGroupItemsConfig.
  ShopItemInfos _updatedShopItems;
  ShopItemInfos _newShopItems;

  STORED(ShopTabInfo, Object, _groupType, _headerLocalizationKey, _icon, _shopItemInfos, _hideDescription,
         _showItemNovelty, _additionalItems);
};

}  // namespace Tidewell
