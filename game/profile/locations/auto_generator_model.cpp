/*
 * Stores one server timestamp per item type in a single map at the model's own path, converting to
 * and from DateTime at the boundary.
 */
#include "game/profile/locations/auto_generator_model.h"

#include "base/containers/ordered_map.h"
#include "game/core/time/time_utility.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class AutoGeneratorModel final : public BaseModel, public IAutoGeneratorModel {
public:
  using BaseModel::BaseModel;

  DateTime GetTimestamp(const std::string& itemType) const override {
    // An item type without an entry reads as server time 0, so callers need no separate check for
    // it.
    return ToDateTime(_timestamps.GetEntry(Pipe(), itemType).value_or(0));
  }
  void UpdateTimestamp(const std::string& itemType, DateTime time) override {
    _timestamps.AddValue(Pipe(), itemType, ToServerTime(time));
  }

private:
  mutable ModelProperty<OrderedMap<std::string, uint32_t>> _timestamps{ModelPath()};
};

REGISTER_LOCATION_MODEL(AutoGeneratorModel, "autogenerator");

}  // namespace Tidewell
