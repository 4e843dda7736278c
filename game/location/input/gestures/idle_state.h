#pragma once

#include "game/location/input/gestures/state.h"

namespace Tidewell {

// No gesture yet: it passes taps and the wheel on, and decides what a press becomes.
class IdleState final : public State {
public:
  IdleState(const Ref<StateMachine>& stateMachine, float grabDelay) : State(stateMachine), _grabDelay(grabDelay) {}

  void OnEnter() override { Machine()->SetInputListener(nullptr); }
  void OnExit() override { _updatingTime = 0; }
  void OnDoubleClick(const Ref<InputPointer>& pointer) override;
  void OnBeginDrag(const Ref<InputPointer>& pointer) override;
  void OnPointerDown(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;
  void OnZoomWheel(Vector2 delta) override;
  void OnUpdate() override;
  void OnExternalDragBegan() override;

private:
  float _grabDelay;
  float _updatingTime = 0;  // For how long the picked listener has been pressed.
};

}  // namespace Tidewell
