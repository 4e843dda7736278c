#pragma once

#include "game/core/configs/base_config.h"
#include "game/location_items/decorators/state_decorator.h"

namespace Tidewell {

// A stored object whose class names a decorator.
class IStateDecoratorCreatorConfig : public virtual Object {
public:
  // It has yet to be initialised.
  virtual Ref<IStateDecorator> CreateStateDecorator() const = 0;
};

template <class TDecorator>
class BaseStateDecoratorCreatorConfig : public IStateDecoratorCreatorConfig {
public:
  Ref<IStateDecorator> CreateStateDecorator() const final { return New<TDecorator>(); }
};

// Picks a decorator by the exact class of a state's config. The configs that it lists stand only for their classes.
class StateDecoratorConfig final : public IDecoratorConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

private:
  struct StateDecoratorPair {
    Ref<BaseStateConfig> StateConfig;
    Ref<IStateDecoratorCreatorConfig> Decorator;

    STORED_RECORD(StateConfig, Decorator);
  };

  // Null for an excluded class.
  Ref<IStateDecoratorCreatorConfig> CreatorFor(const BaseStateConfig& stateConfig) const;

  std::vector<StateDecoratorPair> _stateDecorators;
  std::vector<Ref<BaseStateConfig>> _excludeStates;
  Ref<IStateDecoratorCreatorConfig> _defaultDecorator;

  STORED(StateDecoratorConfig, Object, _stateDecorators, _excludeStates, _defaultDecorator);
};

// How the items of a visited player's location are decorated.
class PlayerLocationItemManagerConfig final : public BaseConfig {
public:
  std::vector<std::string> Validate() const;
  const Ref<StateDecoratorConfig>& DecoratorConfig() const { return _decoratorConfig; }

private:
  Ref<StateDecoratorConfig> _decoratorConfig;

  STORED(PlayerLocationItemManagerConfig, BaseConfig, _decoratorConfig);
};

}  // namespace Tidewell
