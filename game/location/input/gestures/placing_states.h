#pragma once

#include "game/location/input/gestures/state.h"

namespace Tidewell {

// Reports the drags of the first pointer as `Message::Input::SimpleDrag`.
class BaseSimpleDragState : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnBeginDrag(const Ref<InputPointer>& pointer) override;
  void OnDrag(const Ref<InputPointer>& pointer) override;
  void OnEndDrag(const Ref<InputPointer>& pointer) override;
  void OnPointerUp(const Ref<InputPointer>& pointer) override;

protected:
  // The pointer was lifted, after a drag or without one.
  virtual void OnDropped() = 0;

  Vector3 _currentWorldPosition;

private:
  bool _dragStarted = false;
};

// One drag that places an item in build mode; then the map is idle again.
class LocationDragState final : public BaseSimpleDragState {
public:
  using BaseSimpleDragState::BaseSimpleDragState;

  void OnExit() override;
  void OnExternalDragBegan() override;

private:
  void OnDropped() override;
};

// Any number of drags, over the interface too and from the first pixel, until its owner switches back.
class SimpleDragState final : public BaseSimpleDragState {
public:
  using BaseSimpleDragState::BaseSimpleDragState;

  bool CanOverlapsUi() const override { return true; }
  std::optional<float> DragThreshold() const override { return 0; }
  void OnExit() override;
  void OnPointerDown(const Ref<InputPointer>& pointer) override;

private:
  void OnDropped() override;
};

}  // namespace Tidewell
