#pragma once

#include <functional>

#include "game/location_items/states/state.h"

namespace Tidewell {

class IStateDecorator;

// How a decorator asks the state machine to take it away. Only the outermost one may.
using RemoveDecoratorCallback = std::function<void(const Ref<IStateDecorator>&)>;

// Puts a decorator around a state, or hands the state back as it is.
class IDecoratorConfig : public virtual Object {
public:
  virtual Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) = 0;
};

// Stands in a state's place, and decides whether and when that state is entered.
class IStateDecorator : public virtual IState {
public:
  virtual void Initialize(Ref<IState> state, Ref<IDecoratorConfig> config, RemoveDecoratorCallback removeDecorator) = 0;

  // The state right below, which may be a decorator too; and the one at the bottom.
  virtual const Ref<IState>& DecoratedState() const = 0;
  Ref<IState> GetRawSate() const;
};

// Passes everything on to its state, except Enter and Exit.
class StateDecorator : public IStateDecorator {
public:
  void Initialize(Ref<IState> state, Ref<IDecoratorConfig> config, RemoveDecoratorCallback removeDecorator) override;
  const Ref<IState>& DecoratedState() const final { return _state; }

  Ref<ILocationItem> Parent() const final { return _state->Parent(); }
  Ref<BaseStateConfig> GetBaseConfig() const final { return _state->GetBaseConfig(); }
  LocationItemLogicFlags GetLocationItemLogicFlags() const final { return _state->GetLocationItemLogicFlags(); }
  const std::string& StateId() const final { return _state->StateId(); }

  Ref<IView> View() const override { return _state->View(); }
  float VisibleAlpha() const override { return _state->VisibleAlpha(); }
  void SetVisibleAlpha(float alpha) override { _state->SetVisibleAlpha(alpha); }

  Task<> Prepare() override { return _state->Prepare(); }
  void Dispose() override { _state->Dispose(); }

  void UpdatePosition(Vector2Int axialPosition) final { _state->UpdatePosition(axialPosition); }
  void UpdateContract(const Ref<Contract>& contract, bool isNew) final { _state->UpdateContract(contract, isNew); }
  void UpdateView(const AssetReference& effect, Vector3 offset) final { _state->UpdateView(effect, offset); }

protected:
  // The state machine leaves this decorator, and enters what is below.
  void RemoveDecorator() { _removeDecorator(this); }

private:
  Ref<IState> _state;
  RemoveDecoratorCallback _removeDecorator;
};

// The base of a concrete decorator.
template <class TConfig>
class BaseStateDecorator : public StateDecorator {
public:
  void Initialize(Ref<IState> state, Ref<IDecoratorConfig> config, RemoveDecoratorCallback removeDecorator) override {
    ConcreteConfig = As<TConfig>(config);
    StateDecorator::Initialize(std::move(state), std::move(config), std::move(removeDecorator));
  }

protected:
  Ref<TConfig> ConcreteConfig;  // Null when a config of another type made the decorator.
};

// What a config's Decorate answers.
template <class TDecorator>
Ref<IState> MakeDecorator(Ref<IState> state, Ref<IDecoratorConfig> config, RemoveDecoratorCallback removeDecorator) {
  const Ref<IStateDecorator> decorator = New<TDecorator>();
  decorator->Initialize(std::move(state), std::move(config), std::move(removeDecorator));
  return decorator;
}

}  // namespace Tidewell
