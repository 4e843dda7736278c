/*
 * Registers the config, builds the tree's state from it and rejects a stage count below one.
 */
#include "game/economy/fruit_trees/fruit_tree_state_config.h"

#include "engine/render/sprite.h"
#include "game/economy/fruit_trees/fruit_tree_state.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(FruitTreeStateConfig);

Ref<IState> FruitTreeStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FruitTreeState>(model, item);
}

std::vector<std::string> FruitTreeStateConfig::Validate() const {
  // One stage is valid and means a single harvest: at stage 0, 0 + 1 < 1 is false.
  if (_stages <= 0) return {"_stages: a tree grows through at least 1 stage"};
  return {};
}

}  // namespace Tidewell
