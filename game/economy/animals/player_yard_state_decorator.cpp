/*
 * Fills a visited yard's view with one animal for each of the owner's contracts, once the base
 * decorator has entered.
 */
#include "game/economy/animals/yard_view.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// A visited player's yard: the owner's animals walk, produce, wait to be collected or go hungry, and answer no one.
class PlayerYardStateDecorator final : public BasePlayerStateDecorator {
  Task<> Enter() override {
    co_await BasePlayerStateDecorator::Enter();
    _view = As<YardView>(View());
    if (!_view) co_return;
    const auto contracts = Parent()->Model()->Contracts();
    // A yard that already shows as many animals as there are contracts is left alone: with 3 of
    // each, entering again adds none.
    if (contracts.empty() || static_cast<int>(contracts.size()) == _view->AnimalsCount()) co_return;
    for (const auto& contract : contracts) {
      // Processing is asked first, and a contract that is neither processing nor completed shows a
      // hungry animal.
      const AnimalState state = contract->IsProcessing()  ? AnimalState::Producing
                                : contract->IsCompleted() ? AnimalState::Ready
                                                          : AnimalState::Hungry;
      _view->AddAnimal(contract->Uid(), state, "");
    }
  }

  Ref<YardView> _view;
};

class PlayerYardStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerYardStateDecorator> {
  STORED(PlayerYardStateDecoratorConfig, Object);
};

REGISTER_STORED(PlayerYardStateDecoratorConfig);

}  // namespace Tidewell
