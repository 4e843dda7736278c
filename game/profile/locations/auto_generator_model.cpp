#include "game/profile/locations/auto_generator_model.h"

#include "game/core/time/time_utility.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class AutoGeneratorModel final : public BaseModel, public IAutoGeneratorModel {
public:
  using BaseModel::BaseModel;

  DateTime GetTimestamp(const std::string& itemType) const override { return ToDateTime(Read<uint32_t>(itemType)); }
  void UpdateTimestamp(const std::string& itemType, DateTime time) override { Write(itemType, ToServerTime(time)); }
};

REGISTER_LOCATION_MODEL(AutoGeneratorModel, "autogenerator");

}  // namespace Tidewell
