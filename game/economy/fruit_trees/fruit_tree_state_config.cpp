#include "game/economy/fruit_trees/fruit_tree_state_config.h"

#include "engine/render/sprite.h"
#include "game/economy/fruit_trees/fruit_tree_state.h"

namespace Tidewell {

REGISTER_STORED(FruitTreeStateConfig);

Ref<IState> FruitTreeStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FruitTreeState>(model, item);
}

}  // namespace Tidewell
