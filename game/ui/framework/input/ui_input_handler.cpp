/*
 * Turns the presses of pointer 0 into messages. An accepted press stores the element under it and
 * publishes PointerDown at once; the release only stores its element, and the late-frame step then
 * publishes Click if the two are the same. Back is passed on as a message of its own.
 */
#include "game/ui/framework/input/ui_input_handler.h"

#include <utility>

#include "base/async/scope_guard.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/loop.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

namespace {

// Lives with the engine and not in the handler, so the static getter needs no instance. It is
// empty until the first accepted press.
struct LastPress final : EngineModule {
  std::optional<Vector3> ScreenPosition;
};

}  // namespace

std::optional<Vector3> UiInputHandler::LastClickScreenPosition() { return Engine::Module<LastPress>().ScreenPosition; }

Ref<IUiElement> UiInputHandler::GetElement(Vector2 screenPosition) {
  const auto elements = RaycastUtility::RaycastUi<IUiElement>(screenPosition);
  return elements.empty() ? nullptr : elements.front();
}

void UiInputHandler::Initialize() {
  _subscriptions.Clear();
  _subscriptions += Input::OnPointerButton().Subscribe(this, &UiInputHandler::OnClick);
  _subscriptions += Input::OnPointerCancel().Subscribe(this, [this](int pointer) {
    // Once the pointer is released, a cancel no longer counts: the click waits for the late frame.
    if (pointer != 0 || _released) return;
    _pressed = false;
    _pressedElement = nullptr;
  });
  _subscriptions += Input::OnBack().Subscribe([] { Message::Input::Back::Publish(); });
  _subscriptions += Loop::On(Stage::LateFrame).Subscribe(this, &UiInputHandler::OnLateFrame);
}

// A screen over everything, such as a video, is no element: a press on it is its own, and nothing beneath hears of it.
// A press on what came up by itself a moment ago, and has not settled, is heard by nobody.
void UiInputHandler::OnClick(int pointer, bool isPressed) {
  if (pointer != 0) return;
  const Vector2 position = Input::PointerPosition();
  if (isPressed) {
    const auto hits = EventSystem::RaycastAll(position);
    // A press that hits nothing is accepted too, and then PointerDown can carry a null element.
    _pressed = !Input::IsCaptured() && (hits.empty() || !EventSystem::IsHeldOff(hits.front().Target));
    if (!_pressed) return;
    _pressedElement = GetElement(position);
    Engine::Module<LastPress>().ScreenPosition = position;
    const Input::Answering answering;
    Message::Input::PointerDown::Publish(_pressedElement);
  } else if (_pressed) {
    _released = true;
    _releasedElement = GetElement(position);
  }
}

void UiInputHandler::OnLateFrame() {
  if (!_released) return;
  // The state is reset before anything is published, so one release gives at most one Click.
  _pressed = _released = false;
  const auto element = std::exchange(_pressedElement, nullptr);
  // Pressed on A and released on B gives no click, nor does a press and release on no element.
  // Both fields are cleared either way.
  if (std::exchange(_releasedElement, nullptr) != element || !element) return;

  const auto target = New<UiClickTarget>();
  target->Element = element;
  // The target is disposed on leaving the scope, even by an exception, so it serves only while
  // Click is being published.
  const ScopeGuard dispose([&] { target->Dispose(); });
  const Input::Answering answering;
  Message::Input::Click::Publish(target, false);
}

REGISTER_STORED(UiInputHandler);

}  // namespace Tidewell
