/*
 * Chooses a decorator for a state by the class of its config, creates it and initialises it around
 * the state. Classes are read from content by their "$type" name and kept as type information
 * only. The Validate methods report missing parts, and the choice relies on those being present,
 * as it dereferences the decorators without a check.
 */
#include "game/location_items/decorators/state_decorator_config.h"

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/stored/stored_types.h"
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
  // Read before the state is moved into the decorator below.
  const auto creator = CreatorFor(*state->GetBaseConfig());
  if (!creator) return state;
  const auto decorator = creator->CreateStateDecorator();
  // Passes this whole config on, not the creator, so the decorator's ConcreteConfig is set only if
  // it is based on StateDecoratorConfig.
  decorator->Initialize(std::move(state), this, std::move(removeDecorator));
  return decorator;
}

// Pairs are searched first, then exclusions, then the default applies. A class that is in both
// lists therefore gets its pair's decorator, and of two pairs for one class the first wins.
Ref<IStateDecoratorCreatorConfig> StateDecoratorConfig::CreatorFor(const BaseStateConfig& stateConfig) const {
  for (const StateDecoratorPair& pair : _stateDecorators)
    if (pair.StateConfig.IsClassOf(stateConfig)) return &*pair.Decorator;
  for (const StateConfigClass& excluded : _excludeStates)
    if (excluded.IsClassOf(stateConfig)) return nullptr;
  return &*_defaultDecorator;
}

// Compares the config's actual class, so an entry for a base class does not match configs derived
// from it. An empty entry matches nothing.
bool StateConfigClass::IsClassOf(const BaseStateConfig& config) const { return Type && *Type == typeid(config); }

// A null gives an empty entry, which Validate then reports with its index. For a name, a sample
// object is created just to prove that the class is a state config, and is then dropped; an
// unknown name or another kind of class throws FormatError.
StateConfigClass StateConfigClass::FromJson(const Json& json) {
  if (json.IsNull()) return {};
  const std::string name = json.Get<std::string>("$type");
  const StoredType* const type = StoredTypes::Find(name);
  const Ref<Object> sample = type && type->Create ? type->Create() : nullptr;
  if (!As<BaseStateConfig>(sample)) throw FormatError(Format("{} is no class of state config", name));
  return {type->Type};
}

}  // namespace Tidewell
