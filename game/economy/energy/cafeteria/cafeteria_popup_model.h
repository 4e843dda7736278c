#pragma once

#include "game/economy/energy/cafeteria/energy_factory_order.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// What can be done with the order that is selected.
enum class CafeteriaOrderState { NoSelected, NoEnoughIngredients, Cooking, Waiting };

struct CafeteriaCookRequest {
  Ref<IEnergyFactoryOrderModel> Order;
  Vector3 RewardPosition;
  float RewardsDelay = 0;  // In seconds.
  bool SpendDiamondsConfirmed = false;
};

struct CafeteriaPopupModel final : BaseUiElementModel {
  std::function<Task<EnergyFactoryOrders>()> Orders;
  std::function<Task<bool>(CafeteriaCookRequest)> Cook;  // Also grants the energy.
  Action OnShowInfo;

  std::string SelectInfoKey;
  std::string NotEnoughIngredientInfoKey;
  std::string WaitingInfoKey;
  std::string CookingInfoKey;
  std::string CookingRewardKey;
};

// Its popup is all template.
struct CafeteriaInfoPopupModel final : BaseUiElementModel {};

}  // namespace Tidewell
