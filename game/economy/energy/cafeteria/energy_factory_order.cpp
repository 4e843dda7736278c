/*
 * Works out from the buy time, the clock and the player's stock whether an order is waiting or
 * ready, and what it costs in diamonds to get on. Nothing is cached, so two calls in a row can
 * differ when a wait ends between them.
 */
#include "game/economy/energy/cafeteria/energy_factory_order.h"

#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/contracts/time_costs_config.h"

namespace Tidewell {

int IEnergyFactoryOrderModel::CurrentIngredientCount() const {
  return Data.Ingredient.empty() ? 0 : ConsumableUtility::GetConsumableCount(Data.Ingredient);
}

DateTime IEnergyFactoryOrderModel::WaitingEndTime() const { return ToDateTime(Data.BuyTime) + _orderTimeout; }

TimeSpan IEnergyFactoryOrderModel::WaitingTimeout() const {
  return WaitingEndTime() - Session::Service::Get<ITimeService>()->CurrentTime();
}

int IEnergyFactoryOrderModel::DiamondPrice() const {
  // Part seconds are dropped: 90.7 seconds left are priced as 90.
  if (IsWaiting()) return _diamondTimeCosts->GetCost(std::chrono::floor<std::chrono::seconds>(WaitingTimeout()));
  if (IsReady() || !IngredientConfig) return 0;
  // Neither waiting nor ready means that the stock is short, so the count is at least 1: with 5
  // needed and 3 held, 2 are priced.
  return ConsumableUtility::GetDiamondPriceWithInflation(*IngredientConfig,
                                                         Data.IngredientCount - CurrentIngredientCount());
}

void IEnergyFactoryOrderModel::Buy() {
  Data.BuyTime = ToServerTime(Session::Service::Get<ITimeService>()->CurrentTime());
}

}  // namespace Tidewell
