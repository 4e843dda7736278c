#pragma once

#include "base/stored/text_key.h"
#include "base/time/date_time.h"
#include "game/economy/energy/cafeteria/energy_factory_model.h"

namespace Tidewell {

class ItemConsumableConfig;
class Sprite;
class TimeCostsConfig;

// One slot of the cafeteria. It stays the same object while its orders come and go.
class IEnergyFactoryOrderModel final : public virtual Object {
public:
  IEnergyFactoryOrderModel(Ref<TimeCostsConfig> diamondTimeCosts, TimeSpan orderTimeout)
      : _diamondTimeCosts(std::move(diamondTimeCosts)), _orderTimeout(orderTimeout) {}

  int CurrentIngredientCount() const;
  bool IsReady() const { return !IsWaiting() && CurrentIngredientCount() >= Data.IngredientCount; }

  // It has been cooked, and the next order is not there yet.
  bool IsWaiting() const { return Data.BuyTime != 0 && WaitingTimeout() > TimeSpan::zero(); }
  DateTime WaitingEndTime() const;
  TimeSpan WaitingTimeout() const;

  // Of the wait, or else of the missing ingredients.
  int DiamondPrice() const;

  // Starts the wait.
  void Buy();

  EnergyFactoryOrderData Data;
  Ref<ItemConsumableConfig> IngredientConfig;  // May be null.
  Ref<Sprite> DishPicture;                     // What is cooked of the ingredient; null to show the plain dish.
  TextKey DishNameKey;                         // Empty for a dish without a name.

private:
  Ref<TimeCostsConfig> _diamondTimeCosts;
  TimeSpan _orderTimeout;
};

using EnergyFactoryOrders = std::vector<Ref<IEnergyFactoryOrderModel>>;

namespace DishSize {
inline constexpr char SMALL[] = "small";
inline constexpr char MEDIUM[] = "medium";
inline constexpr char LARGE[] = "large";
}  // namespace DishSize

}  // namespace Tidewell
