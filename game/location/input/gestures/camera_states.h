/*
 * Declares the two gestures that steer the camera, which hand over to each other as fingers come
 * and go.
 */
#pragma once

#include "game/location/input/gestures/state.h"

namespace Tidewell {

// One pointer pulls the map along.
class ScrollState final : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnExit() override;
  void OnDrag(const Ref<InputPointer>& pointer) override;
  void OnPointerDown(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;
};

// Two fingers pinch the map.
class ZoomState final : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnExit() override;
  void OnDrag(const Ref<InputPointer>& pointer) override;
  void OnUiOverlapPointerDown(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;

private:
  float PointerDistance() const;

  // Screen distance between the pointers at the last step; OnEnter measures it anew, so a new
  // pinch does not start with a jump.
  float _distance = 0;
};

}  // namespace Tidewell
