#include "game/location/input/interaction/interaction_controller.h"

#include <utility>

#include "base/async/scope_guard.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/location/input/gestures/camera_states.h"
#include "game/location/input/input_handler.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/views/base_view.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

void InteractionController::Subscribe() {
  namespace Idle = Message::Input::State;
  namespace Hold = Message::Input::Hold;
  _subscriptions += Message::Input::Click::Subscribe(this, &InteractionController::OnClick);
  _subscriptions += Idle::OnDoubleClick::Subscribe(this, &InteractionController::OnDoubleClick);
  _subscriptions += Idle::OnPointerDown::Subscribe(this, &InteractionController::OnPointerDown);
  _subscriptions += Idle::OnPointerUp::Subscribe(this, &InteractionController::OnPointerUp);
  _subscriptions += Hold::Begin::Subscribe(this, [this](const Hold::Begin& hold) {
    LongClickDown(_locationItemProvider->TryGetLocationItem(hold.LocationItemId));
  });
  _subscriptions += Hold::End::Subscribe(this, [this](const Hold::End& hold) {
    LongClickUp(_locationItemProvider->TryGetLocationItem(hold.LocationItemId));
  });
}

void InteractionController::Release() {
  Unsubscribe();
  _lastInputListeners.clear();
  _lastStack.clear();
  _doubleClickLocationItem = nullptr;
}

std::vector<Ref<IInputListener>> InteractionController::GetInputListeners(Vector3 worldPosition) const {
  std::vector<Ref<IInputListener>> listeners;
  for (const Intersection& hit : GetIntersections(worldPosition)) {
    const auto listener = hit.GameObject->GetComponentInParent<IInputListener>();
    if (listener && listener->Clickable()) listeners.push_back(listener);
  }
  return listeners;
}

// Taps again in quick succession on a stack of objects walk down through it, then start from the top again. A tap
// after a pause, or on another stack, starts from the top: what is drawn over the rest is what a later tap means, as
// a factory's ready goods that float over the field behind it.
Ref<IInputListener> InteractionController::SelectInputListener(const std::vector<Ref<IInputListener>>& listeners) {
  constexpr TimeSpan walkingPause = 2s;
  const TimeSpan now = Time::RealTime();
  if (listeners != _lastStack || now - _lastPress > walkingPause) _lastInputListeners.clear();
  _lastStack = listeners;
  _lastPress = now;
  for (const auto& listener : listeners)
    if (_lastInputListeners.insert(listener).second) return listener;
  _lastInputListeners = {listeners.at(0)};
  return listeners.at(0);
}

void InteractionController::OnPointerDown(const Message::Input::State::OnPointerDown& message) {
  const auto [first, second] = message.StateMachine->Pointers();
  if (first->Pressing && second->Pressing) return message.StateMachine->SetState<ZoomState>();

  const auto listeners = GetInputListeners(message.Pointer->CurrentWorldPosition());
  if (!listeners.empty()) message.StateMachine->SetInputListener(SelectInputListener(listeners));
}

// The picked object, else the point of the map; null over the interface.
Ref<IClickTarget> InteractionController::TakeClickTarget(const InputPointer& pointer, StateMachine& machine) {
  const Ref<IInputListener> picked = machine.GetInputListener();
  machine.SetInputListener(nullptr);
  const Vector3 position = pointer.CurrentWorldPosition();
  InputHandler::LastClickWorldPosition = position;

  const bool isPickValid = Alive(picked) && picked->Clickable() && _lastInputListeners.contains(picked);
  if (isPickValid && !GetInputListeners(position).empty())
    return New<GameObjectClickTarget>(position, picked->GameObject(), picked->VisualAppliance());
  if (pointer.OverlapsUi()) return nullptr;
  return New<WorldClickTarget>(position);
}

void InteractionController::OnPointerUp(const Message::Input::State::OnPointerUp& message) {
  if (const auto target = TakeClickTarget(*message.Pointer, *message.StateMachine))
    Message::Input::Click::Publish(target, false);
}

void InteractionController::OnDoubleClick(const Message::Input::State::OnDoubleClick& message) {
  if (const auto target = TakeClickTarget(*message.Pointer, *message.StateMachine))
    Message::Input::DoubleClick::Publish(target);
}

void InteractionController::OnClick(const Message::Input::Click& message) {
  if (const auto target = As<GameObjectClickTarget>(message.ClickTarget)) {
    const OpeningByTap opening;
    DeliverClick(*target, message.AllowOutsideScreen);
    const bool outer = std::exchange(_selectionClick, target->BySelection);
    const ScopeGuard restore([&] { _selectionClick = outer; });
    OnObjectClick(target->GameObject);
  } else if (const auto point = As<WorldClickTarget>(message.ClickTarget)) {
    _doubleClickLocationItem = nullptr;
    WorldClick(point);
  }
}

void InteractionController::DeliverClick(const GameObjectClickTarget& target, bool allowOutsideScreen) {
  const Ref<SceneObject> object = target.GameObject;
  if (!Alive(object)) return;
  for (const auto& handler : object->GetComponents<IMapClickHandler>())
    if (const auto component = As<Component>(handler); component && component->IsActiveAndEnabled())
      handler->OnMapClick(allowOutsideScreen);
}

void InteractionController::TakeAsFirstClick(const Ref<ILocationItem>& item) {
  Click(item);
  _doubleClickLocationItem = item;
}

void InteractionController::OnObjectClick(const Ref<SceneObject>& object) {
  const auto view = Alive(object) ? object->GetComponent<BaseView>() : nullptr;
  const auto item = view ? _locationItemProvider->TryGetLocationItem(view->ItemId()) : nullptr;
  if (!item) return;
  // The game's own tap (a selection) shows what the item offers, as a player's first tap does; it is never the second
  // tap of a double one, even on the item that was tapped last, so it never gives a go-ahead.
  if (item == _doubleClickLocationItem && !_selectionClick) {
    _doubleClickLocationItem = nullptr;
    DoubleClick(item);
  } else {
    Click(item);
    _doubleClickLocationItem = item;
  }
}

}  // namespace Tidewell
