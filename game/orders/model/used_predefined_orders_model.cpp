/*
 * Stores a count per customer and level under a composed key, and registers the model by name for
 * locations.
 */
#include "game/orders/model/used_predefined_orders_model.h"

#include "base/text/format.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class UsedPredefinedOrdersModel final : public BaseModel, public IUsedPredefinedOrdersModel {
public:
  using BaseModel::BaseModel;

  int GetCount(const std::string& customer, int level) const override { return Read<int>(Key(customer, level)); }
  void SetCount(const std::string& customer, int level, int count) override { Write(Key(customer, level), count); }
  // Removes at the model's own path rather than at one key, so the counts of all customers and
  // levels go together.
  void Clear() override { Pipe()->Remove(ModelPath()); }

private:
  // Customer "baker" at level 7 gives the key "baker.7".
  static std::string Key(const std::string& customer, int level) { return Format("{0}.{1}", customer, level); }
};

REGISTER_LOCATION_MODEL(UsedPredefinedOrdersModel, "used_predefined_orders");

}  // namespace Tidewell
