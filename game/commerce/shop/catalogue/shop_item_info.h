#pragma once

#include "base/time/time_span.h"
#include "game/core/configs/asset_uid.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// How a cell pictures an entry.
class IShopItemView {
public:
  virtual ~IShopItemView() = default;
  virtual const AssetReference& LocationItemConfigReference() const = 0;
  virtual bool HasAnimal() const = 0;
  virtual const AssetReference& AnimalIconReference() const = 0;
};

struct ShopItemView final : IShopItemView {
  const AssetReference& LocationItemConfigReference() const override { return _locationItemConfigReference; }
  bool HasAnimal() const override { return _hasAnimal; }
  const AssetReference& AnimalIconReference() const override { return _animalIconReference; }

private:
  AssetReference _locationItemConfigReference;
  bool _hasAnimal = false;
  AssetReference _animalIconReference;

  STORED_RECORD(_locationItemConfigReference, _hasAnimal, _animalIconReference);
};

// One kind of item that the shop sells.
class IShopItemInfo : public IAssetsHolder {
public:
  static constexpr int Unlimited = -1;

  virtual int OverrideUsageQuantity() const = 0;
  bool NeedOverrideUsageQuantity() const { return OverrideUsageQuantity() > 0; }
  virtual const std::string& ShopItemUid() const = 0;
  virtual const ShopItemView& GetShopItemView() const = 0;
  virtual int UnlockLevel() const = 0;

  // The shop only points to such an item on the map, until all that are allowed have been finished.
  virtual bool IsLocationItemFinder() const = 0;
  virtual bool ConfirmBuyPopup() const = 0;
  virtual TimeSpan LifeTime() const = 0;
  virtual bool MultiBuild() const = 0;
  virtual bool ShowOnlyWhenInStorage() const = 0;

  // Of the next copy, when so many stand already. Content that has no price for the level is an Error.
  virtual ConsumableInfo GetItemPrice(int level, int itemCount) const = 0;
  virtual int GetMaxItemQuantity(int level) const = 0;

  // The copies on the map, those of them that are built, and those in storage.
  int CurrentItemQuantity() const;
  int FinishedItemQuantity() const;
  int FreeItemCount() const;

  virtual bool IsNew() const = 0;
  virtual void UpdateShopItemNovelty(int level, bool itemUnlocked) = 0;
  virtual void ResetNovelty() = 0;

  bool Watched = true;  // The player has seen that it is new.
};

class ShopItemInfo final : public IShopItemInfo {
  struct ShopItemPriceInfo;

public:
  // The last price row that the level has reached; none below the first.
  const ShopItemPriceInfo* GetPriceInfo(int level) const;
  int OverrideUsageQuantity() const override { return _overrideUsageQuantity; }
  const std::string& ShopItemUid() const override { return _uid; }
  const ShopItemView& GetShopItemView() const override { return _shopItemView; }
  int UnlockLevel() const override;
  bool IsLocationItemFinder() const override { return _isLocationItemFinder; }
  bool ConfirmBuyPopup() const override { return _confirmBuyPopup; }
  TimeSpan LifeTime() const override { return _lifeTime; }
  bool MultiBuild() const override { return _multiBuild; }
  bool ShowOnlyWhenInStorage() const override { return _showOnlyWhenInStorage; }
  ConsumableInfo GetItemPrice(int level, int itemCount) const override;
  int GetMaxItemQuantity(int level) const override;
  bool IsNew() const override { return _isNew; }
  void UpdateShopItemNovelty(int level, bool itemUnlocked) override;
  void ResetNovelty() override;
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

private:
  // Both kinds of row are in the order of their levels.
  struct ShopItemPriceInfo {
    int RequiredLevel() const { return _requiredLevel; }
    const std::vector<ConsumableInfo>& Prices() const { return _prices; }

    int _requiredLevel = 1;
    std::vector<ConsumableInfo> _prices;  // Of the first copy, the second... The last holds for all further ones.

    STORED_RECORD(_requiredLevel, _prices);
  };

  struct ShopItemQuantityInfo {
    int _requiredLevel = 1;
    int _maxItemQuantity = 0;

    STORED_RECORD(_requiredLevel, _maxItemQuantity);
  };

  std::string _uid;
  bool _isLocationItemFinder = false;
  bool _isNewUntilOneItemBuilt = false;
  bool _isNewAgainOnceWhenUnlock = false;
  bool _isNewUntilAllItemsBuilt = false;
  bool _isNewUntilNoFreeItems = false;
  bool _showOnlyWhenInStorage = false;
  ShopItemView _shopItemView;
  std::vector<ShopItemPriceInfo> _shopItemPriceInfos;
  std::vector<ShopItemQuantityInfo> _shopItemQuantityInfos;
  bool _confirmBuyPopup = false;
  Seconds _lifeTime{};
  int _overrideUsageQuantity = -1;  // Above 0, the limit for a player who owns more than the rows allow.
  bool _multiBuild = false;
  bool _isNew = false;

  STORED(ShopItemInfo, Object, _uid, _isLocationItemFinder, _isNewUntilOneItemBuilt, _isNewAgainOnceWhenUnlock,
         _isNewUntilAllItemsBuilt, _isNewUntilNoFreeItems, _showOnlyWhenInStorage, _shopItemView, _shopItemPriceInfos,
         _shopItemQuantityInfos, _confirmBuyPopup, _lifeTime, _overrideUsageQuantity, _multiBuild);
};

}  // namespace Tidewell
