#include "game/profile/player/custom_model.h"

#include "game/profile/models/nested_models.h"
#include "game/profile/player/consumables_collection_model.h"

namespace Tidewell {

class CustomModel final : public BaseModel, public ICustomModel {
public:
  using BaseModel::BaseModel;

  Ref<IConsumablesCollectionModel> Rewards() const override {
    return New<ConsumablesCollectionModel>(PathOf("onStartLevelupDrop"), Pipe());
  }
};

REGISTER_STATE_MODEL(CustomModel, "custom");

}  // namespace Tidewell
