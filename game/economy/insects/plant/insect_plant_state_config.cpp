#include "game/economy/insects/plant/insect_plant_state_config.h"

#include "game/economy/insects/plant/insect_plant_state.h"
#include "game/location_items/data/item_records.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

REGISTER_STORED(InsectPlantStateConfig);

Ref<IState> InsectPlantStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  PrepareResource(*model, _resource);
  return MakeState<InsectPlantState>(model, item);
}

}  // namespace Tidewell
