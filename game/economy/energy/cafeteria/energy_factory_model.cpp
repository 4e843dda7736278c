/*
 * Converts cafeteria orders to and from JSON and keeps their list in the player's saved state. The
 * model reads and writes the list as a whole, so a change to the vector from GetOrders is kept
 * only once it is passed to UpdateOrders.
 */
#include "game/economy/energy/cafeteria/energy_factory_model.h"

#include "game/profile/models/nested_models.h"

namespace Tidewell {

// A missing key falls back to an empty or zero value. The keys must match those in ToJson, or a
// saved value is not found again.
EnergyFactoryOrderData EnergyFactoryOrderData::FromJson(const Json& json) {
  return {.Uid = json.Get<std::string>("uid", ""),
          .Power = json.Get("power", 0),
          .Ingredient = json.Get<std::string>("ingredient", ""),
          .IngredientCount = json.Get("ingredientCount", 0),
          .BuyTime = json.Get("buyTime", 0u)};
}

Json EnergyFactoryOrderData::ToJson() const {
  // Empty text is written as a JSON null, not as an empty string.
  const auto textOrNull = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
  Json json = Json::Object();
  json.Set("uid", textOrNull(Uid));
  json.Set("power", Power);
  json.Set("ingredient", textOrNull(Ingredient));
  json.Set("ingredientCount", IngredientCount);
  json.Set("buyTime", BuyTime);
  return json;
}

class EnergyFactoryModel final : public BaseModel, public IEnergyFactoryModel {
public:
  using BaseModel::BaseModel;

private:
  using Orders = std::vector<EnergyFactoryOrderData>;
  static constexpr char ORDERS_KEY[] = "orders";

  Orders GetOrders() const override { return Read<Orders>(ORDERS_KEY); }
  void UpdateOrders(const Orders& orders) override { Write(ORDERS_KEY, orders); }
};

REGISTER_STATE_MODEL(EnergyFactoryModel, "energyFactory");

}  // namespace Tidewell
