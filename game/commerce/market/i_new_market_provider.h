/*
 * Sets the contract through which the rest of the game reads the market and trades with it.
 * Prices, times and slots are answered at once, while buying, selling and speeding up are tasks
 * whose outcome is known only when awaited.
 */
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "base/math/vector.h"
#include "base/time/date_time.h"
#include "game/core/providers/i_provider.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class IBoosterModule;
class ItemConsumableConfig;
class MarketSlot;

// The market: its slots of goods, their renewal, and what it buys of the player.
class INewMarketProvider : public LogicProviderInterface<INewMarketProvider> {
public:
  using TickHandler = std::function<void(TimeSpan)>;

  // The vector is returned by value, so changing it leaves the provider's own list alone, but the
  // slots in it are shared references.
  virtual std::vector<Ref<MarketSlot>> Slots() const = 0;
  virtual bool CanBySlot() const = 0;
  virtual int RefreshPrice() const = 0;
  virtual ConsumableInfo GetBuySlotPrice() const = 0;
  virtual Task<> SpeedUp() = 0;
  virtual Task<> SpeedUpByBooster() = 0;
  virtual Task<std::pair<bool, Ref<MarketSlot>>> TryBuySlot() = 0;
  virtual Task<bool> TryBuyItem(Ref<MarketSlot> slot, Vector3 anchor) = 0;
  virtual Task<> SaleItem(Ref<ItemConsumableConfig> itemConfig, int count, Vector3 anchor) = 0;
  virtual DateTime GetRefreshTime() const = 0;
  virtual float SellPriceMultiplier() const = 0;
  virtual Ref<ItemConsumableConfig> LastSaleItem() const = 0;
  // The handler may be empty, and calling an empty std::function throws, so test it before the
  // call.
  virtual const TickHandler& OnTimerTick() const = 0;
  virtual void SetOnTimerTick(TickHandler handler) = 0;
  virtual TimeSpan RefreshLeftTime() const = 0;
  virtual bool CanSaleLastItem(const Ref<ItemConsumableConfig>& itemConfig) const = 0;
  virtual int GetSalePrice(const Ref<ItemConsumableConfig>& itemConfig, int count) const = 0;
  virtual const std::string& SpeedUpBoosterUid() const = 0;
  virtual Task<Ref<IBoosterModule>> GetTimeBooster() const = 0;
  virtual Task<> ApplyTimeBooster() = 0;
};

}  // namespace Tidewell
