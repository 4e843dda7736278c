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

// A class of state config, written as an empty config of it: {"$type": "PaddlerStateConfig"}. Only its class is kept,
// so that the rules of a real config of that class do not apply to it.
struct StateConfigClass {
  const std::type_info* Type = nullptr;  // Null for a null in content.

  explicit operator bool() const { return Type != nullptr; }
  bool IsClassOf(const BaseStateConfig& config) const;
  static StateConfigClass FromJson(const Json& json);
};

// Picks a decorator by the exact class of a state's config.
class StateDecoratorConfig final : public IDecoratorConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

private:
  struct StateDecoratorPair {
    StateConfigClass StateConfig;
    Ref<IStateDecoratorCreatorConfig> Decorator;

    STORED_RECORD(StateConfig, Decorator);
  };

  // Null for an excluded class.
  Ref<IStateDecoratorCreatorConfig> CreatorFor(const BaseStateConfig& stateConfig) const;

  std::vector<StateDecoratorPair> _stateDecorators;
  std::vector<StateConfigClass> _excludeStates;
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
