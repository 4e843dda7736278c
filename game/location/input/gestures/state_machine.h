#pragma once

#include <array>
#include <typeindex>
#include <unordered_map>

#include "game/location/input/gestures/input_pointer.h"

namespace Tidewell {

class IInputListener;
class State;

// Turns the presses and moves of two pointers into gestures, which speak to the game in `Message::Input`.
class StateMachine final : public virtual Object {
public:
  // How far a pressed pointer may stray and still be a tap, in points at 160 dpi.
  explicit StateMachine(float dragThreshold) : _dragThreshold(dragThreshold) {}

  template <class T, class... Args>
  void AddState(Args... args) {
    _states[typeid(T)] = New<T>(Ref(this), args...);
  }

  // The current state too is left and entered again.
  template <class T>
  void SetState() {
    SetState(typeid(T));
  }
  const Ref<State>& CurrentState() const { return _state; }

  void OnPointerPosition(int pointerIndex, Vector2 screenPosition);
  // `overUi` says whether the interface lay under the pointer when it was pressed: by the time the queue runs, a
  // release in the same frame may already have closed what was hit.
  void OnPointerDown(int pointerIndex, bool overUi);
  void OnPointerUp(int pointerIndex);
  void OnDoubleClick(int pointerIndex);
  void OnZoomWheel(Vector2 delta);
  void OnUpdate();
  void OnExternalDragBegan();

  // Ends a press whose release was missed, or will no longer count. It ends its gesture, but is no tap.
  void CancelPointer(int pointerIndex);

  const std::array<Ref<InputPointer>, 2>& Pointers() const { return _pointers; }
  Vector2 ScreenPosition0() const { return _pointers[0]->CurrentScreenPosition; }

  // What was picked under the press.
  const Ref<IInputListener>& GetInputListener() const { return _inputListener; }
  void SetInputListener(Ref<IInputListener> listener) { _inputListener = std::move(listener); }

private:
  void SetState(const std::type_info& type);
  bool IsWithinThreshold(const InputPointer& pointer) const;

  float _dragThreshold;
  std::unordered_map<std::type_index, Ref<State>> _states;
  Ref<State> _state;
  std::array<Ref<InputPointer>, 2> _pointers{New<InputPointer>(0), New<InputPointer>(1)};
  Ref<IInputListener> _inputListener;
};

}  // namespace Tidewell
