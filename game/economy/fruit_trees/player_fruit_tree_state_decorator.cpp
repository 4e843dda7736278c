#include "game/economy/fruit_trees/fruit_tree_view.h"
#include "game/location_items/decorators/player_state_decorator.h"

namespace Tidewell {

// A visited player's fruit tree always carries its fruit, whatever the owner's crop has got to.
class PlayerFruitTreeStateDecorator final : public BasePlayerStateDecorator {
  Task<> Enter() override {
    co_await BasePlayerStateDecorator::Enter();
    if (const auto view = As<FruitTreeView>(View())) view->SetupFruitView();
  }
};

class PlayerFruitTreeStateDecoratorConfig final
    : public BaseStateDecoratorCreatorConfig<PlayerFruitTreeStateDecorator> {
  STORED(PlayerFruitTreeStateDecoratorConfig, Object);
};

REGISTER_STORED(PlayerFruitTreeStateDecoratorConfig);

}  // namespace Tidewell
