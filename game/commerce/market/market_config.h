#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class ItemConsumableConfig;

// From a player level on, a good comes in counts of this range.
struct MarketConsumableLevel {
  int Level() const { return _level; }
  int GetRandomCount() const;

  int _min = 0;
  int _max = 0;
  int _level = 0;

  STORED_RECORD(_min, _max, _level);
};

// One good that the market can offer.
struct MarketConsumable {
  const std::string& Uid() const { return _uid; }
  int MinimalLevel() const { return _level; }
  int GetCountConsumableByLevel(int level) const;
  Task<ConsumableInfo> GetRandomConsumableInfo(this MarketConsumable self, int level);

  int _min = 0;
  int _max = 0;  // Drawn only when it equals _min.
  int _level = 0;
  AssetReference _consumableReference;
  std::vector<MarketConsumableLevel> _levelCountsMod;
  std::string _uid;  // The referenced good's uid.

  STORED_RECORD(_min, _max, _level, _consumableReference, _levelCountsMod, _uid);
};

// Goods priced in one currency, which fill some of the market's slots.
struct MarketConsumableGroup {
  // How many slots the group fills once the market has at least so many.
  struct GroupSlots {
    int CurrentSlots() const { return _currentSlots; }
    int MaxSlots() const { return _maxSlots; }

    int _currentSlots = 0;
    int _maxSlots = 0;

    STORED_RECORD(_currentSlots, _maxSlots);
  };

  const AssetReference& CurrencyReference() const { return _defaultCurrencyReference; }
  float SellMultiplier() const { return _sellMultiplier; }
  const std::string& NeedConsumablesFrom() const { return _getNeedConsumablesFrom; }
  float NeedConsumablesPercent() const { return _needConsumablesPercent; }
  const std::vector<MarketConsumable>& Consumables() const { return _consumables; }
  const std::vector<GroupSlots>& Slots() const { return _slots; }
  float PriceMultiplierMin() const { return _defaultPriceMultiplierMin; }
  float PriceMultiplierMax() const { return _defaultPriceMultiplierMax; }

  std::vector<MarketConsumable> GetConsumablesByLevel(int level) const;
  // Throws when no good is open at that level.
  Task<ConsumableInfo> GetRandomConsumableByLevel(this MarketConsumableGroup self, int level);
  bool ContainsConsumable(const std::string& uid) const;
  const MarketConsumable* GetConsumableById(const std::string& uid) const;
  // Throws when no row applies.
  int GetMaxSlotsByCurrentSlots(int currentSlots) const;
  float GetRandomPriceMultiplier() const;

  AssetReference _defaultCurrencyReference;
  float _defaultPriceMultiplierMin = 1;
  float _defaultPriceMultiplierMax = 1;
  std::vector<GroupSlots> _slots;
  std::vector<MarketConsumable> _consumables;
  float _sellMultiplier = 0;
  std::string _getNeedConsumablesFrom;
  float _needConsumablesPercent = 0;

  STORED_RECORD(_defaultCurrencyReference, _defaultPriceMultiplierMin, _defaultPriceMultiplierMax, _slots, _consumables,
                _sellMultiplier, _getNeedConsumablesFrom, _needConsumablesPercent);
};

// Everything that shapes the market: its slots, their prices, the period of new goods and what it pays.
class MarketConfig final : public BaseConfig {
public:
  const std::vector<MarketConsumableGroup>& Groups() const { return _groups; }
  int SlotsCountDefault() const { return _slotsCountDefault; }
  int SlotsCountMax() const { return _slotsCountMax; }
  const std::vector<int>& SlotsPrice() const { return _slotsPrice; }
  int RefreshPrice() const { return _refreshPrice; }
  int RefreshTime() const { return _refreshTime; }
  float SellPriceBaseMultiplier() const { return _sellPriceBaseMultiplier; }
  ItemConsumableKind NotLastSaleItem() const { return _notLastSaleItem; }

  // What the market pays for so many pieces; at least a coin each.
  int GetSellPrice(const ItemConsumableConfig& item, int count) const;
  int GetSellPrice(const std::string& uid, int sellPrice, int count) const;
  bool CanSaleLastItem(const ItemConsumableConfig& item) const;
  bool CanSaleLastItem(ItemConsumableKind kind) const;
  // A fresh draw of the first group that offers it; 0 when none does.
  int GetMaxCountById(const std::string& uid, int level) const;

  static int Round(float number);
  static std::vector<int> ParseIntArrayByString(const std::string& text);

  // The rules that the market's draws rely on.
  std::vector<std::string> Validate() const;

private:
  int _slotsCountDefault = 6;
  int _slotsCountMax = 9;
  int _refreshTime = 3600;
  int _refreshPrice = 0;
  float _sellPriceBaseMultiplier = 0.5f;
  std::vector<int> _slotsPrice;
  std::vector<MarketConsumableGroup> _groups;  // In the order in which they fill the market.
  ItemConsumableKind _notLastSaleItem;

  STORED(MarketConfig, BaseConfig, _slotsCountDefault, _slotsCountMax, _refreshTime, _refreshPrice,
         _sellPriceBaseMultiplier, _slotsPrice, _groups, _notLastSaleItem);
};

}  // namespace Tidewell
