/*
 * Queues whatever the host feeds in and replays it at the Input stage, where pointer state is
 * updated and the events are raised, so polled state and events change together. A capture is
 * looked up at delivery, not when the input was fed. A count of open Answering objects tells
 * whether running code responds to the player.
 */
#include "engine/input/input.h"

#include <array>
#include <utility>

#include "engine/loop/engine.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

class InputState final : public EngineModule {
public:
  struct Pointer {
    Vector2 Position;
    bool IsPressed = false;
  };

  // A pointer outside the range throws std::out_of_range; a negative one does too, as the cast
  // makes it huge.
  Pointer& At(int pointer) { return _pointers.at(static_cast<size_t>(pointer)); }
  void Queue(Action action) { _queue.push_back(std::move(action)); }

  void Move(int pointer, Vector2 position) {
    // Stored first, so that a handler that polls PointerPosition sees the new place.
    At(pointer).Position = position;
    Moved.InvokeReporting(pointer, position);
  }

  void Press(int pointer, bool isPressed) {
    // A repeated state is dropped, so presses and releases alternate for each pointer, which the
    // click count relies on.
    if (std::exchange(At(pointer).IsPressed, isPressed) == isPressed) return;
    // Raised outside any answer: one who only waits for the finger to lift goes on with what came by itself. The
    // gesture's handlers answer the player (the canvas's event system, the map's input).
    Pressed.InvokeReporting(pointer, isPressed);
    if (pointer == 0) CountClick(isPressed);
  }

  Event<int, Vector2> Moved;
  Event<int, bool> Pressed;
  Event<> DoubleClicked;
  Event<Vector2> Wheeled;
  Event<> WentBack;
  Event<std::string> Typed;
  Event<EditKey> Edited;
  Event<int> Cancelled;
  Action Captor;

  // A release after this ends no click, nor half of a double one.
  void CancelPresses() {
    // IsPressed stays true until the real release, which still raises Pressed but counts as no
    // step once this is zero.
    _clickSteps = 0;
    for (int pointer = 0; pointer < Input::PointerCount; ++pointer)
      if (At(pointer).IsPressed) Cancelled.InvokeReporting(pointer);
  }

private:
  static constexpr TimeSpan DoubleClickTime = 450ms;
  static constexpr float DoubleClickReach = 12;

  // A double click is two presses and releases in one place, all within a moment.
  void CountClick(bool isPressed) {
    // Time and place are compared with the first press, not the previous step. Steps at 0, 100,
    // 250 and 400 ms make a double click; with the last at 500 ms they do not.
    const bool continues = _clickSteps > 0 && Time::RealTime() - _clickStart <= DoubleClickTime &&
                           Distance(At(0).Position, _clickPlace) <= DoubleClickReach;
    // When a sequence breaks, a press starts a new one at 1, while a release leaves it at 0.
    _clickSteps = continues ? _clickSteps + 1 : isPressed;
    if (!continues) std::tie(_clickStart, _clickPlace) = std::pair(Time::RealTime(), At(0).Position);
    if (_clickSteps < 4) return;
    // Cleared before the event, so a third click starts a new sequence.
    _clickSteps = 0;
    const Input::Answering answering;
    DoubleClicked.InvokeReporting();
  }

  std::array<Pointer, Input::PointerCount> _pointers;
  std::vector<Action> _queue;
  TimeSpan _clickStart{};
  Vector2 _clickPlace;
  int _clickSteps = 0;
  const Subscription _delivery = Loop::On(Stage::Input).Subscribe([this] {
    // The queue is taken out whole first: what a handler feeds waits for the next Input stage and
    // cannot disturb this loop.
    for (const Action& action : std::exchange(_queue, {})) action();
  });
};

InputState& Devices() { return Engine::Module<InputState>(); }

// A count, not a flag, because these objects may nest, and the end of an inner one must not end
// the outer.
int openAnswers = 0;

}  // namespace

Vector2 Input::PointerPosition(int pointer) { return Devices().At(pointer).Position; }
bool Input::IsPressed(int pointer) { return Devices().At(pointer).IsPressed; }

bool Input::IsAnyPressed() {
  for (int pointer = 0; pointer < PointerCount; ++pointer)
    if (IsPressed(pointer)) return true;
  return false;
}

Event<int, Vector2>& Input::OnPointerMove() { return Devices().Moved; }
Event<int, bool>& Input::OnPointerButton() { return Devices().Pressed; }
Event<>& Input::OnDoubleClick() { return Devices().DoubleClicked; }
Event<Vector2>& Input::OnWheel() { return Devices().Wheeled; }
Event<>& Input::OnBack() { return Devices().WentBack; }
Event<std::string>& Input::OnText() { return Devices().Typed; }
Event<EditKey>& Input::OnEditKey() { return Devices().Edited; }
Event<int>& Input::OnPointerCancel() { return Devices().Cancelled; }

void Input::FeedPointerMove(int pointer, Vector2 position) {
  Devices().Queue([=] { Devices().Move(pointer, position); });
}

void Input::FeedPointerButton(int pointer, bool isPressed) {
  Devices().Queue([=] { Devices().Press(pointer, isPressed); });
}

void Input::FeedWheel(Vector2 notches) {
  Devices().Queue([=] {
    const Answering answering;
    if (!Devices().Captor) OnWheel().InvokeReporting(notches);
  });
}

void Input::FeedBack() {
  Devices().Queue([] {
    const Answering answering;
    // Called through a copy, since the handler may itself call Capture and replace the stored one
    // while it runs.
    if (const Action captor = Devices().Captor) return captor();
    OnBack().InvokeReporting();
  });
}

void Input::FeedText(std::string text) {
  Devices().Queue([text = std::move(text)] {
    const Answering answering;
    OnText().InvokeReporting(text);
  });
}

void Input::FeedEditKey(EditKey key) {
  Devices().Queue([=] {
    const Answering answering;
    OnEditKey().InvokeReporting(key);
  });
}

void Input::Capture(Action onBack) {
  // Swapping one handler for another cancels nothing. The new one is stored before the presses are
  // cancelled, so handlers of the cancellation already find input captured.
  const bool begins = onBack && !Devices().Captor;
  Devices().Captor = std::move(onBack);
  if (begins) Devices().CancelPresses();
}

bool Input::IsCaptured() { return static_cast<bool>(Devices().Captor); }

bool Input::IsBeingAnswered() { return openAnswers > 0; }

Input::Answering::Answering() { ++openAnswers; }

Input::Answering::~Answering() { --openAnswers; }

}  // namespace Tidewell
