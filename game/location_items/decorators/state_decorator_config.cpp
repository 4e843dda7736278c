#include "game/location_items/decorators/state_decorator_config.h"

#include "base/text/format.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(StateDecoratorConfig);
REGISTER_CHECKED_STORED(PlayerLocationItemManagerConfig);

std::vector<std::string> StateDecoratorConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _stateDecorators.size(); ++index) {
    const StateDecoratorPair& pair = _stateDecorators[index];
    if (!pair.StateConfig)
      problems.push_back(
          Format("_stateDecorators[{}].StateConfig: a pair needs the kind of state that it decorates", index));
    if (!pair.Decorator)
      problems.push_back(Format("_stateDecorators[{}].Decorator: a pair needs the decorator that it makes", index));
  }
  for (size_t index = 0; index < _excludeStates.size(); ++index)
    if (!_excludeStates[index]) problems.push_back(Format("_excludeStates[{}]: an excluded kind that is null", index));
  if (!_defaultDecorator)
    problems.emplace_back("_defaultDecorator: every other state needs the decorator that it gets");
  return problems;
}

std::vector<std::string> PlayerLocationItemManagerConfig::Validate() const {
  if (!_decoratorConfig) return {"_decoratorConfig: a visited farm needs its decorators"};
  return {};
}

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
