/*
 * Turns input and camera messages into moves and zooms of one camera. Initialize enables the
 * component and fits the size to the screen; Subscribe then lets the messages in, and Release
 * undoes both. Handlers change the position through MoveBy and the size through UpdateCameraZoom,
 * and both end by clamping the position to the bounds. Update carries on the zoom smoothing and
 * the glide each frame, and ReportChanges publishes in the late frame what has really changed.
 */
#pragma once

#include <optional>

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/location/camera/focus_settings.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/camera/settings/scroll_settings.h"
#include "game/location/camera/settings/zoom_settings.h"

namespace Tidewell {

class AwaitableOperationQueue;
class Tween;

// Stands on the world camera. It follows scrolls and pinches, glides on after them, works through focus requests one
// by one, and keeps the view inside the location.
class CameraController final : public Component, public ICameraController, public virtual IInitializable {
public:
  const Ref<Camera>& GetCamera() const override { return _camera; }
  // Worked out from the target size, so during smoothing it already tells where the zoom will end.
  float OrthographicSizeRatio() const override;
  bool IsUpdating() const override;
  bool IsTouchedSinceOpened() const override { return _isTouchedSinceOpened; }
  Vector2 ClearOfInterface(Vector2 target, const Rect& worldRect) const override;
  bool CanShowClearOfInterface(const Rect& worldRect) const override;
  void SetLogic(Ref<ICameraLogic> cameraLogic) override { _cameraLogic = std::move(cameraLogic); }
  void SetSettings(const Ref<CameraScrollSettingsConfig>& scrollSettings,
                   const Ref<CameraZoomSettingsConfig>& zoomSettings) override;
  void SetBounds(const Rect& worldBounds) override;
  void SetPosition(Vector3 worldPosition) override;
  // Covers pinches only; zoom requests by message belong to Subscribe and still work when this is
  // off. Turning it on twice subscribes once.
  void SetZoomActive(bool isActive) override;
  // While locked, scroll steps, drags and pinches are ignored, but a zoom request by message still
  // acts.
  void SetCameraLocking(bool isLocking) override { _isLocking = isLocking; }
  // Leaves the target size alone, so a smoothing under way goes on towards its own target.
  void SetZoom(float value) override { UpdateCameraZoom(value); }
  void Subscribe() override;
  void Unsubscribe() override;

  void Initialize() override;
  void Release() override;

private:
  // The ease of the size towards its target.
  struct ZoomSmoothing {
    TimeSpan StartTime;
    // Used to blend from the current size, not from the first one: from 10 to 5, progress 0.5
    // gives 7.5 and progress 1 gives 5.
    float Progress = 0;
  };

  void OnValidate() override;
  // Keeps the frame handlers off until Initialize enables the component.
  void OnAwake() override { SetEnabled(false); }
  void OnEnable() override;
  void Update();
  void ReportChanges();
  void OnScreenChanged();
  static float ScreenAspect();
  // With an opening size of 5 the laid-out width is about 17.8. A 4:3 screen needs size 6.67 to
  // show it, if the zoom limit allows; a 2:1 screen needs only 4.44 and stays at 5.
  float SizeShowingWidth(float size, float width) const;

  Vector3 Position() const;
  void MoveBy(Vector3 shift);
  Vector3 RecalculateCameraPositionWithClamp(Vector3 target);

  void OnPointerDown();
  void OnScrollBegin();
  void OnScrollUpdate(const Message::Input::Scroll::Update& message);
  void OnScrollEnd();
  void OnDragScroll(const Message::Input::DragScroll::Update& message);
  bool IsCameraPositionNeedUpdate() const;
  void UpdateInertia();

  void OnZoomBegin();
  void OnZoomUpdate(const Message::Input::Zoom::Update& message);
  void OnZoomEnd();
  void OnZoomRequest(const Message::Camera::Zoom::Update& message);
  void UpdateZoomSmoothing();
  // The size is set first, then the bounds that depend on it, and last the position is clamped to
  // them.
  void UpdateCameraZoom(float size);
  void RecalculateCameraZoom();

  void OnFocusToPosition(const Message::Camera::Position::FocusToPosition& message);
  void OnFocusToRect(const Message::Camera::Position::FocusToRect& message);
  void OnUpdatePosition(const Message::Camera::Position::Update& message);
  void OnUpdateImmediate(const Message::Camera::Position::UpdateImmediate& message);
  bool TakesFocusRequests() const { return !_isLocking && !_isLockingUntilComplete; }
  Vector2 WithLockedAxes(Vector3 position, bool lockX, bool lockY) const;
  void QueueFocus(std::function<Task<>()> operation);
  void DropFocusQueue();
  Task<> FocusOn(Vector2 position);
  Task<> FocusOnRect(Rect worldRect, std::vector<Rect> parts);
  void TweenMoveToPosition(Vector3 target);
  void StopFocusTween();
  bool IsCameraTweenActive() const;

  Ref<Camera> _camera;
  FocusSettings _focusSettings;
  ScrollSettings _scrollSettings;
  ZoomSettings _zoomSettings;

  Subscriptions _subscriptions;
  Subscriptions _zoomSubscriptions;
  Ref<ICameraLogic> _cameraLogic;
  bool _isLocking = false;

  // Each scroll step is averaged in: two steps of 4 give 2, then 3. After the release it fades,
  // and the glide ends once its length is 0.3 or less.
  Vector3 _directionInertia;
  bool _directionInertiaUpdating = false;  // A scroll is under way: inertia is gathered, not spent.
  TimeSpan _lastScrollStepTime;
  float _targetOrthographicSize = 0;
  std::optional<ZoomSmoothing> _zoomSmoothing;

  Ref<AwaitableOperationQueue> _operationQueue;
  Ref<Tween> _focusTween;
  bool _isLockingUntilComplete = false;
  bool _isTouchedSinceOpened = false;

  // Moves on only when a change is published, so tiny shifts add up until they are reported.
  Vector3 _lastPosition;
  float _lastOrthographicSize = 0;
  float _openingOrthographicSize = 0;  // The size that every map opens at, before its own zoom limits.
  float _laidOutWidth = 0;             // The width of the farm a 16:9 screen shows at the starting size.
  // The aspect before a screen change, needed to work out the width that was shown until then.
  float _screenAspect = 0;

  STORED(CameraController, Component, _camera, _focusSettings, _scrollSettings, _zoomSettings);
};

}  // namespace Tidewell
