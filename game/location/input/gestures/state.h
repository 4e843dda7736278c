#pragma once

#include <optional>

#include "game/location/input/gestures/state_machine.h"

namespace Tidewell {

// One gesture on the map. The machine hands every pointer event to its current state.
class State : public virtual Object {
public:
  explicit State(const Ref<StateMachine>& stateMachine) : _stateMachine(stateMachine) {}

  // Whether a press on the interface still counts.
  virtual bool CanOverlapsUi() const { return false; }

  // In points at 160 dpi, in place of the machine's.
  virtual std::optional<float> DragThreshold() const { return std::nullopt; }

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnDoubleClick(const Ref<InputPointer>&) {}
  virtual void OnBeginDrag(const Ref<InputPointer>&) {}
  virtual void OnDrag(const Ref<InputPointer>&) {}
  virtual void OnEndDrag(const Ref<InputPointer>&) {}
  virtual void OnPointerDown(const Ref<InputPointer>&) {}
  virtual void OnUiOverlapPointerDown(const Ref<InputPointer>&) {}
  virtual void OnPointerUp(const Ref<InputPointer>&) {}
  virtual void OnZoomWheel(Vector2) {}
  virtual void OnPointerPosition(const Ref<InputPointer>&) {}
  virtual void OnUpdate() {}
  virtual void OnExternalDragBegan() {}

protected:
  Ref<StateMachine> Machine() const { return _stateMachine.Lock(); }

private:
  Weak<StateMachine> _stateMachine;
};

}  // namespace Tidewell
