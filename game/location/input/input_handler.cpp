#include "game/location/input/input_handler.h"

#include <cmath>

#include "base/text/format.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/screen.h"
#include "game/core/log/log.h"
#include "game/core/math/vector_utility.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/gestures/camera_states.h"
#include "game/location/input/gestures/external_drag_state.h"
#include "game/location/input/gestures/idle_state.h"
#include "game/location/input/gestures/item_states.h"
#include "game/location/input/gestures/move_state.h"
#include "game/location/input/gestures/placing_states.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

constexpr int MAX_UPDATE_POSITIONS_PER_FRAME = 3;
constexpr float POINTER_POSITIONS_PRECISION = 0.01f;
constexpr float WHEEL_DELTA_PER_NOTCH = 120;

}  // namespace

REGISTER_STORED(InputHandler);

// The count is cleared after each frame, but not after one in which input went off before its end.
bool InputHandler::PositionFilter::Takes(Vector2 position) {
  const int64_t frame = Time::FrameCount();
  if (Frame != frame) EventsInFrame = 0;
  if (EventsInFrame >= MAX_UPDATE_POSITIONS_PER_FRAME) return false;
  if (!std::isfinite(position.X) || !std::isfinite(position.Y)) return false;
  if (LastPosition && EqualWithPrecision(position, *LastPosition, POINTER_POSITIONS_PRECISION)) return false;
  LastPosition = position;
  ++EventsInFrame;
  Frame = frame;
  return true;
}

void InputHandler::Initialize() {
  CreateStateMachine();
  SetEnabled(true);
  if (_subscriptions.IsEmpty()) SubscribeToMessages();
}

void InputHandler::Release() {
  SetEnabled(false);
  _inputQueueHandler.Dispose();
  _stateMachine = nullptr;
  _subscriptions.Clear();
  LastClickWorldPosition.reset();
}

void InputHandler::CreateStateMachine() {
  _stateMachine = New<StateMachine>(_dragThreshold);
  _stateMachine->AddState<DragState>();
  _stateMachine->AddState<ExternalDragState>();
  _stateMachine->AddState<GrabState>(_dragCooldown);
  _stateMachine->AddState<HoldState>();
  _stateMachine->AddState<IdleState>(_grabCooldown);
  _stateMachine->AddState<ScrollState>();
  _stateMachine->AddState<ZoomState>();
  _stateMachine->AddState<LocationDragState>();
  _stateMachine->AddState<MoveState>();
  _stateMachine->AddState<SimpleDragState>();
  SetState<IdleState>();
}

void InputHandler::SubscribeToMessages() {
  namespace Switch = Message::Input::State;
  _subscriptions += Message::Input::Set::Subscribe(
      this, [this](const Message::Input::Set& message) { SetHasInput(message.HasInput); });
  _subscriptions += Switch::LocationDrag::Subscribe(this, &InputHandler::SetState<LocationDragState>);
  _subscriptions += Switch::MoveState::Subscribe(this, &InputHandler::SetState<MoveState>);
  _subscriptions += Switch::IdleState::Subscribe(this, &InputHandler::SetState<IdleState>);
  _subscriptions += Message::Input::Drag::Begin::Subscribe(this, [this] { _stateMachine->OnExternalDragBegan(); });
}

void InputHandler::OnEnable() {
  WhileEnabled(Input::OnPointerButton().Subscribe(this, &InputHandler::OnPointerClick));
  WhileEnabled(Input::OnPointerMove().Subscribe(this, &InputHandler::OnPointerPosition));
  WhileEnabled(Input::OnPointerCancel().Subscribe(
      this, [this](int pointer) { Queue([pointer](StateMachine& machine) { machine.CancelPointer(pointer); }); }));
  WhileEnabled(Input::OnWheel().Subscribe(this, &InputHandler::OnScrollWheel));
  WhileEnabled(Input::OnDoubleClick().Subscribe(this, &InputHandler::OnDoubleClick));
  WhileEnabled(Input::OnBack().Subscribe(this, &InputHandler::OnBackClick));
  WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &InputHandler::Update));
  WhileEnabled(Loop::On(Stage::LateFrame).Subscribe(this, &InputHandler::LateUpdate));
}

// A pointer that was lifted while input was off would otherwise stay pressed, and pull the map along.
void InputHandler::SetHasInput(bool hasInput) {
  if (hasInput == IsEnabled()) return;
  SetEnabled(hasInput);
  if (!hasInput) return;
  for (int pointer = 0; pointer < Input::PointerCount; ++pointer)
    if (!Input::IsPressed(pointer)) Queue([pointer](StateMachine& machine) { machine.CancelPointer(pointer); });
}

void InputHandler::Update() {
  if (!IsEnabled()) return;
  _inputQueueHandler.ProcessInputQueue();
  // A finger held on the map grabs or holds what it presses as the frames pass: the machine answers the player.
  if (const auto machine = _stateMachine) {
    const Input::Answering answering;
    machine->OnUpdate();
  }

  const auto orientation =
      Screen::Width() >= Screen::Height() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  if (std::exchange(_screenOrientation, orientation) != orientation)
    Message::Ui::ScreenOrientation::OnChange::Publish(orientation);
}

void InputHandler::LateUpdate() {
  if (!IsEnabled()) return;
  _inputQueueHandler.ProcessInputQueue();
  for (auto& filter : _positionFilters) filter.EventsInFrame = 0;
}

// A reaction may end the session, so the machine is held for as long as it runs.
void InputHandler::Queue(std::function<void(StateMachine&)> reaction) {
  _inputQueueHandler.QueueInput(Bind(this, [this, reaction = std::move(reaction)] {
    if (const auto machine = _stateMachine) reaction(*machine);
  }));
}

void InputHandler::OnPointerClick(int pointer, bool isPressed) {
  if (!isPressed) return Queue([pointer](StateMachine& machine) { machine.OnPointerUp(pointer); });

  // The last moves may have been filtered out, or made while input was off; a press counts where it really is.
  // What it hit is asked now, before the interface hears of a release in the same frame and closes a popup, or
  // starts placing the building on a shop card: the map must not get that tap as well.
  const Vector2 position = Input::PointerPosition(pointer);
  const bool overUi = InputPointer::IsOverUi(position);
  Queue([pointer, position, overUi](StateMachine& machine) {
    if (machine.Pointers().at(pointer)->CurrentScreenPosition != position) machine.OnPointerPosition(pointer, position);
    machine.OnPointerDown(pointer, overUi);
  });
}

void InputHandler::OnPointerPosition(int pointer, Vector2 position) {
  if (!_positionFilters.at(pointer).Takes(position)) return;
  Queue([pointer, position](StateMachine& machine) { machine.OnPointerPosition(pointer, position); });
}

void InputHandler::OnScrollWheel(Vector2 notches) {
  Queue([notches](StateMachine& machine) { machine.OnZoomWheel(notches * WHEEL_DELTA_PER_NOTCH); });
}

void InputHandler::OnDoubleClick() {
  Queue([](StateMachine& machine) { machine.OnDoubleClick(0); });
}

void InputHandler::OnBackClick() {
  try {
    Message::Input::Back::Publish();
  } catch (const std::exception& error) {
    Log::Error(
        Format("[InputHandler] Error occured when handling OnBackClick\nMessage: {}\nStackTrace: ", error.what()));
  }
}

}  // namespace Tidewell
