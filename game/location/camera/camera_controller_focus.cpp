/*
 * Turns the camera's focus messages into tweened moves. A handler works out what to focus on and
 * hands QueueFocus an operation; the operation starts a tween through TweenMoveToPosition and
 * waits until none is active. OnUpdateImmediate goes around this path: it drops the queue and sets
 * the position at once, without asking TakesFocusRequests. The queue and the tween are fields
 * shared by all of these, and both are emptied before what they held is ended.
 */
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_controller.h"

namespace Tidewell {

void CameraController::OnFocusToPosition(const Message::Camera::Position::FocusToPosition& message) {
  if (!TakesFocusRequests()) return;
  // Locked axes are read as the message arrives, not as the operation runs: with the camera at (3,
  // 5), a request for (10, 8) with LockX keeps (3, 8) however long it waits.
  const Vector2 target = WithLockedAxes(message.WorldPosition, message.LockX, message.LockY);
  if (message.ClearQuery) DropFocusQueue();
  // Set after the drop and before the queueing; FocusOn clears it once its wait is over.
  if (message.LockCameraUntilCompete) _isLockingUntilComplete = true;
  QueueFocus(Bind(this, [this, target] { return FocusOn(target); }));
}

void CameraController::OnFocusToRect(const Message::Camera::Position::FocusToRect& message) {
  // Tested before the queue is dropped, so a skipped request leaves the waiting ones alone.
  if (!TakesFocusRequests() || (message.SkipIfCameraBusy && IsCameraPositionNeedUpdate())) return;
  if (message.ClearQuery) DropFocusQueue();
  // The rectangles are copied, as the message is only a reference. The position is worked out when
  // the operation runs, from the view the camera has then.
  QueueFocus(Bind(this, [this, rect = message.WorldRect, parts = message.Parts] { return FocusOnRect(rect, parts); }));
}

void CameraController::OnUpdatePosition(const Message::Camera::Position::Update& message) {
  if (!TakesFocusRequests()) return;
  QueueFocus(Bind(this, [this, target = message.WorldPosition.XY()] { return FocusOn(target); }));
}

void CameraController::OnUpdateImmediate(const Message::Camera::Position::UpdateImmediate& message) {
  DropFocusQueue();
  const Vector3 target(WithLockedAxes(message.Position, message.LockX, message.LockY), Position().Z);
  _directionInertia = {};
  // The target also stands in for the current position, so the clamp is not told where the camera
  // comes from.
  Owner()->SetPosition(_cameraLogic ? _cameraLogic->ClampPosition(_scrollSettings, target, target).Target
                                    : _scrollSettings.ClampPosition(target, true));
}

Vector2 CameraController::WithLockedAxes(Vector3 position, bool lockX, bool lockY) const {
  return {lockX ? Position().X : position.X, lockY ? Position().Y : position.Y};
}

void CameraController::QueueFocus(std::function<Task<>()> operation) {
  // Made on first use and again after each drop, so a disposed queue takes no new operation.
  if (!_operationQueue) _operationQueue = New<AwaitableOperationQueue>();
  _operationQueue->Execute(std::move(operation)).Forget();
}

void CameraController::DropFocusQueue() {
  if (const auto queue = std::exchange(_operationQueue, nullptr)) queue->Dispose();
}

Task<> CameraController::FocusOn(Vector2 position) {
  _directionInertia = {};
  TweenMoveToPosition({position, Position().Z});
  co_await SafeAwait(WaitUntil(Bind(this, [this] { return !IsCameraTweenActive(); }), Lifetime()));
  _isLockingUntilComplete = false;
}

Task<> CameraController::FocusOnRect(Rect worldRect, std::vector<Rect> parts) {
  // No position means that no move is needed or the view has no height: no tween starts then, and
  // the inertia stays.
  if (const auto position = _focusSettings.TryGetFocusWorldPosition(*_camera, worldRect, parts))
    co_await FocusOn(*position);
}

Vector2 CameraController::ClearOfInterface(Vector2 target, const Rect& worldRect) const {
  return _camera ? _focusSettings.ClearOfInterface(*_camera, target, worldRect) : target;
}

// The places the camera may take are where its bounds, or its location's own limits, put a target far off each way.
bool CameraController::CanShowClearOfInterface(const Rect& worldRect) const {
  if (!_camera) return false;
  const Vector3 current = Position();
  const auto clamped = [&](Vector2 far) {
    const Vector3 target(far, current.Z);
    return (_cameraLogic ? _cameraLogic->ClampPosition(_scrollSettings, current, target).Target
                         : _scrollSettings.ClampPosition(target, false))
        .XY();
  };
  constexpr float FAR = 1e6f;
  // If the limits hold X to -20..30, the far targets end at -20 and 30, which become the sides of
  // the reach.
  const Rect reach = Rect::FromMinMax(clamped({-FAR, -FAR}), clamped({FAR, FAR}));
  return _focusSettings.ClearOfInterfaceWithin(*_camera, reach, worldRect).has_value();
}

void CameraController::TweenMoveToPosition(Vector3 target) {
  StopFocusTween();
  // Clamped before the tween starts, so that it heads for a place the camera may take.
  const Vector3 end = RecalculateCameraPositionWithClamp(target);
  _focusTween = Tweens::Move(Owner(), end, _scrollSettings.Current().Duration());
}

void CameraController::StopFocusTween() {
  if (const auto tween = std::exchange(_focusTween, nullptr)) tween->Kill();
}

bool CameraController::IsCameraTweenActive() const { return Alive(_focusTween); }

}  // namespace Tidewell
