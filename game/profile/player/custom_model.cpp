#include "game/profile/player/custom_model.h"

#include "game/profile/models/nested_models.h"
#include "game/profile/player/consumables_collection_model.h"

namespace Tidewell {

class CustomModel final : public BaseModel, public ICustomModel {
public:
  using BaseModel::BaseModel;

  static constexpr char ON_START_LEVELUP_DROP_KEY[] = "onStartLevelupDrop";

  // A new model each time, so its cache lasts as long as the caller keeps it.
  Ref<IConsumablesCollectionModel> Rewards() const override {
    return New<ConsumablesCollectionModel>(PathOf(ON_START_LEVELUP_DROP_KEY), Pipe());
  }
};

REGISTER_STATE_MODEL(CustomModel, "custom");

}  // namespace Tidewell
