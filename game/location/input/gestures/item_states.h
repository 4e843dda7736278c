#pragma once

#include "game/location/input/gestures/state.h"

namespace Tidewell {

// A draggable item is being pressed, and lifts when the time is up.
class GrabState final : public State {
public:
  GrabState(const Ref<StateMachine>& stateMachine, float dragCooldown)
      : State(stateMachine), _dragCooldown(dragCooldown) {}

  void OnEnter() override;
  void OnExit() override;
  void OnBeginDrag(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;
  void OnUpdate() override;
  void OnExternalDragBegan() override;

private:
  float _dragCooldown;
  float _pressedTime = 0;
};

// The lifted item follows the first pointer, and takes the camera along at the edge of the screen.
class DragState final : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnExit() override;
  void OnDrag(const Ref<InputPointer>& pointer) override;
  void OnPointerDown(const Ref<InputPointer>& pointer) override;
  void OnUiOverlapPointerDown(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;
  void OnUpdate() override;

private:
  void FollowPointer(Vector3 pointerStep);

  Ref<InputPointer> _pointer;  // Null until it has moved.
};

// A long press on an item that cannot be moved.
class HoldState final : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnExit() override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;

private:
  uint32_t _holdItemId = 0;
};

}  // namespace Tidewell
