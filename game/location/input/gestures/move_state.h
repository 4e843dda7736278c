#pragma once

#include "game/location/input/gestures/state.h"

namespace Tidewell {

// The preview of a new item follows the pointer, pressed or not, until a release.
class MoveState final : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnExit() override;
  void OnPointerDown(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;
  void OnPointerPosition(const Ref<InputPointer>& pointer) override;

private:
  void Start(const InputPointer& pointer);

  Vector3 _currentWorldPosition;
  bool _started = false;
  bool _isCompleted = false;
};

}  // namespace Tidewell
