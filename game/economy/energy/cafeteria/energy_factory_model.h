#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// One of the cafeteria's orders, as it is saved.
struct EnergyFactoryOrderData {
  static EnergyFactoryOrderData FromJson(const Json& json);
  Json ToJson() const;

  std::string Uid;  // The size of the dish.
  int Power = 0;
  std::string Ingredient;
  int IngredientCount = 0;
  uint32_t BuyTime = 0;  // The server time at which it was cooked; 0 until then.
};

class IEnergyFactoryModel : public virtual IModel {
public:
  virtual std::vector<EnergyFactoryOrderData> GetOrders() const = 0;
  virtual void UpdateOrders(const std::vector<EnergyFactoryOrderData>& orders) = 0;
};

}  // namespace Tidewell
