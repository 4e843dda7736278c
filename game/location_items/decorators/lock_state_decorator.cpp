/*
 * Stands in for a state without entering it, and listens for removed items while its view's input
 * is off. When the parent item is among them, it asks the state machine to remove it. Everything
 * held during the lock sits in _whileLocked, so clearing that in Exit both ends the listening and
 * gives the input back.
 */
#include "game/location_items/decorators/lock_state_decorator.h"

#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

class LockStateDecorator final : public BaseStateDecorator<LockStateDecoratorConfig> {
  Task<> Enter() override {
    _whileLocked += Message::LocationItem::Removed::Subscribe(this, &LockStateDecorator::OnItemsRemoved);
    if (const auto listener = View()->GetInputListener()) _whileLocked += DisableInput(listener);
    return {};
  }

  void Exit() override { _whileLocked.Clear(); }

  // Until the handle is dropped.
  static Subscription DisableInput(const Ref<IInputListener>& listener) {
    const auto set = [listener](bool clickable, bool draggable, bool holdable) {
      listener->SetClickable(clickable);
      listener->SetDraggable(draggable);
      listener->SetHoldable(holdable);
    };
    // The flags are read here, before they are all set to false, so the handle restores what was
    // there: a view that was clickable but not draggable becomes just that again.
    const auto enable = std::bind_front(set, listener->Clickable(), listener->Draggable(), listener->Holdable());
    set(false, false, false);
    return Subscription::OnEnd(enable);
  }

  void OnItemsRemoved(const Message::LocationItem::Removed& removed) {
    // Stops at the first match, so one message asks for the removal only once.
    for (const auto& item : removed.Items)
      if (item.LocationItemModel->ItemId() == ConcreteConfig->ParentItemId()) return RemoveDecorator();
  }

  Subscriptions _whileLocked;
};

}  // namespace

REGISTER_STORED(LockStateDecoratorConfig);

Ref<IState> LockStateDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  return MakeDecorator<LockStateDecorator>(std::move(state), this, std::move(removeDecorator));
}

}  // namespace Tidewell
