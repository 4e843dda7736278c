/*
 * Checks the numbers of a plant config and makes the state that runs on it.
 */
#include "game/economy/insects/plant/insect_plant_state_config.h"

#include "game/economy/insects/plant/insect_plant_state.h"
#include "game/location_items/data/item_records.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(InsectPlantStateConfig);

Ref<IState> InsectPlantStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  // Must come before the state is made, as InsectPlantState reads the model's stock when it
  // enters.
  PrepareResource(*model, _resource);
  return MakeState<InsectPlantState>(model, item);
}

// Gives one message for each bad field, so an empty list means that the config has passed.
std::vector<std::string> InsectPlantStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (_resource == 0) problems.push_back("_resource: a new plant holds something");
  if (_insectNum <= 0) problems.push_back("_insectNum: a plant has at least 1 landing place");
  return problems;
}

}  // namespace Tidewell
