#include "game/location_items/decorators/state_decorator_config.h"

#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

REGISTER_STORED(StateDecoratorConfig);
REGISTER_STORED(PlayerLocationItemManagerConfig);

Ref<IState> StateDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  const auto creator = CreatorFor(*state->GetBaseConfig());
  if (!creator) return state;
  const auto decorator = creator->CreateStateDecorator();
  decorator->Initialize(std::move(state), this, std::move(removeDecorator));
  return decorator;
}

Ref<IStateDecoratorCreatorConfig> StateDecoratorConfig::CreatorFor(const BaseStateConfig& stateConfig) const {
  const auto isSameClass = [&](const BaseStateConfig& sample) { return typeid(sample) == typeid(stateConfig); };
  for (const StateDecoratorPair& pair : _stateDecorators)
    if (isSameClass(*pair.StateConfig)) return &*pair.Decorator;
  for (const auto& excluded : _excludeStates)
    if (isSameClass(*excluded)) return nullptr;
  return &*_defaultDecorator;
}

}  // namespace Tidewell
