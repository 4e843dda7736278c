/*
 * Sets the look of a visited factory once, on entering: the contracts in the parent's model are
 * searched for one in progress, and the view is told to show work or rest.
 */
#include <algorithm>

#include "game/economy/factories/factory_view.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/location_items/decorators/state_decorator_config.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// A visited player's factory, which only shows whether it is at work.
class PlayerFactoryStateDecorator final : public BasePlayerStateDecorator {
  Task<> Enter() override {
    co_await BasePlayerStateDecorator::Enter();
    // An item whose view is of another type keeps the look it has.
    const auto view = As<FactoryView>(View());
    if (!view) co_return;
    // One running contract is enough; a factory with no contracts counts as idle.
    const bool isProducing = std::ranges::any_of(Parent()->Model()->Contracts(),
                                                 [](const auto& contract) { return contract->IsProcessing(); });
    isProducing ? view->TriggerProducing() : view->TriggerIdle();
  }
};

class PlayerFactoryStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerFactoryStateDecorator> {
  STORED(PlayerFactoryStateDecoratorConfig, Object);
};

REGISTER_STORED(PlayerFactoryStateDecoratorConfig);

}  // namespace Tidewell
