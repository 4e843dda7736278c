/*
 * Finds the state at the bottom of nested decorators by recursion, and stores what a decorator
 * needs to forward calls and ask for its removal.
 */
#include "game/location_items/decorators/state_decorator.h"

namespace Tidewell {

Ref<IState> IStateDecorator::GetRawSate() const {
  const auto inner = As<IStateDecorator>(DecoratedState());
  return inner ? inner->GetRawSate() : DecoratedState();
}

// Must run before the forwarding methods, which dereference _state. The config goes unused here;
// BaseStateDecorator keeps it in its own type.
void StateDecorator::Initialize(Ref<IState> state, Ref<IDecoratorConfig>, RemoveDecoratorCallback removeDecorator) {
  _state = std::move(state);
  _removeDecorator = std::move(removeDecorator);
}

}  // namespace Tidewell
