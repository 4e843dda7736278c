#include "game/location/camera/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "game/core/math/vector_utility.h"
#include "game/core/messages/other_messages.h"

namespace Tidewell {
namespace {

constexpr float LAID_OUT_ASPECT = 16.0f / 9;
constexpr float ORTHOGRAPHIC_SIZE_PRECISION = 0.001f;
constexpr float POSITION_PRECISION = 0.00001f;
constexpr float SLOWEST_GLIDE = 0.3f;
// A finger that has rested this long before it lets go has stopped the map: it glides no further.
constexpr TimeSpan RESTED_BEFORE_RELEASE = 100ms;

bool IsNegligible(Vector3 vector) { return vector.Length() < POSITION_PRECISION; }

}  // namespace

REGISTER_STORED(CameraController);

void CameraController::OnValidate() { _camera = Owner()->GetComponent<Camera>(); }

void CameraController::OnEnable() {
  WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &CameraController::Update));
  WhileEnabled(Loop::On(Stage::LateFrame).Subscribe(this, &CameraController::ReportChanges));
  WhileEnabled(Screen::OnChanged().Subscribe(this, &CameraController::OnScreenChanged));
}

void CameraController::Initialize() {
  SetEnabled(true);
  _zoomSettings.UpdateSettings(nullptr);
  _scrollSettings.UpdateSettings(nullptr);
  _openingOrthographicSize = _camera->OrthographicSize();
  _laidOutWidth = 2 * _openingOrthographicSize * LAID_OUT_ASPECT;
  _screenAspect = ScreenAspect();
  _camera->SetOrthographicSize(SizeShowingWidth(_camera->OrthographicSize(), _laidOutWidth));
  _targetOrthographicSize = _camera->OrthographicSize();
}

float CameraController::ScreenAspect() {
  return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / Screen::Height() : LAID_OUT_ASPECT;
}

// The map is laid out for a screen of 16:9. A narrower one stands further away, so that it shows as much of the
// farm's width as that would, and more of its height. This is a floor: it only ever zooms out, never past the zoom
// limit, and never to more than the given width, so a player who zoomed in keeps the width they chose.
float CameraController::SizeShowingWidth(float size, float width) const {
  const float least = std::min(width, _laidOutWidth) / (2 * ScreenAspect());
  return std::max(size, std::min(least, _zoomSettings.Current().MaxOrthographicSize()));
}

void CameraController::Release() {
  DropFocusQueue();
  StopFocusTween();
  _cameraLogic = nullptr;
  SetEnabled(false);
  Unsubscribe();
}

void CameraController::Subscribe() {
  if (!_subscriptions.IsEmpty()) return;
  namespace Requests = Message::Camera::Position;
  _subscriptions += Requests::FocusToPosition::Subscribe(this, &CameraController::OnFocusToPosition);
  _subscriptions += Requests::FocusToRect::Subscribe(this, &CameraController::OnFocusToRect);
  _subscriptions += Requests::Update::Subscribe(this, &CameraController::OnUpdatePosition);
  _subscriptions += Requests::UpdateImmediate::Subscribe(this, &CameraController::OnUpdateImmediate);
  _subscriptions += Message::Camera::Zoom::Update::Subscribe(this, &CameraController::OnZoomRequest);
  _subscriptions += Message::Input::Scroll::Begin::Subscribe(this, &CameraController::OnScrollBegin);
  _subscriptions += Message::Input::Scroll::End::Subscribe(this, &CameraController::OnScrollEnd);
  _subscriptions += Message::Input::Scroll::Update::Subscribe(this, &CameraController::OnScrollUpdate);
  _subscriptions += Message::Input::DragScroll::Update::Subscribe(this, &CameraController::OnDragScroll);
  _subscriptions += Message::Input::PointerDown::Subscribe(this, &CameraController::OnPointerDown);
  SetZoomActive(true);
}

void CameraController::Unsubscribe() {
  if (_subscriptions.IsEmpty()) return;
  _subscriptions.Clear();
  SetZoomActive(false);
}

void CameraController::SetZoomActive(bool isActive) {
  if (!isActive) return _zoomSubscriptions.Clear();
  if (!_zoomSubscriptions.IsEmpty()) return;
  _zoomSubscriptions += Message::Input::Zoom::Begin::Subscribe(this, &CameraController::OnZoomBegin);
  _zoomSubscriptions += Message::Input::Zoom::Update::Subscribe(this, &CameraController::OnZoomUpdate);
  _zoomSubscriptions += Message::Input::Zoom::End::Subscribe(this, &CameraController::OnZoomEnd);
}

float CameraController::OrthographicSizeRatio() const {
  return _zoomSettings.GetOrthographicSizeRatio(_targetOrthographicSize);
}

bool CameraController::IsUpdating() const {
  return !IsNegligible(_directionInertia) || IsCameraTweenActive() || _zoomSmoothing;
}

// A map opens at the starting zoom within its own limits, never at the zoom the last map was left at: a close look
// at a photo spot would otherwise carry into the next map and show only a corner of it.
void CameraController::SetSettings(const Ref<CameraScrollSettingsConfig>& scrollSettings,
                                   const Ref<CameraZoomSettingsConfig>& zoomSettings) {
  _zoomSettings.UpdateSettings(zoomSettings);
  _scrollSettings.UpdateSettings(scrollSettings);
  _zoomSmoothing.reset();
  _camera->SetOrthographicSize(SizeShowingWidth(_openingOrthographicSize, _laidOutWidth));
  _targetOrthographicSize = _camera->OrthographicSize();
  RecalculateCameraZoom();
}

void CameraController::SetBounds(const Rect& worldBounds) {
  _scrollSettings.SetWorldBounds(worldBounds);
  UpdateCameraZoom(_camera->OrthographicSize());
}

// A focus asked for on the map before, still on its way, would carry the camera off from where this one opens.
void CameraController::SetPosition(Vector3 worldPosition) {
  DropFocusQueue();
  StopFocusTween();
  _isTouchedSinceOpened = false;
  Owner()->SetPosition(worldPosition);
}

void CameraController::Update() {
  UpdateZoomSmoothing();
  UpdateInertia();
}

void CameraController::ReportChanges() {
  if (const Vector3 position = Position(); !IsNegligible(position - _lastPosition)) {
    Message::Camera::Position::Updated::Publish(position);
    _lastPosition = position;
  }
  const float size = _camera->OrthographicSize();
  if (std::abs(size - _lastOrthographicSize) > ORTHOGRAPHIC_SIZE_PRECISION) {
    Message::Camera::Zoom::Updated::Publish(size);
    _lastOrthographicSize = size;
  }
}

// A wider window must not show what lies beyond the world; a narrower one keeps the width it showed. A locked camera
// stays where it was pinned.
void CameraController::OnScreenChanged() {
  const float shownWidth = 2 * _camera->OrthographicSize() * _screenAspect;
  _screenAspect = ScreenAspect();
  if (_isLocking) return _scrollSettings.UpdateCameraBounds(_camera->OrthographicSize());
  const float size = SizeShowingWidth(_camera->OrthographicSize(), shownWidth);
  _targetOrthographicSize = std::max(_targetOrthographicSize, size);
  UpdateCameraZoom(size);
}

Vector3 CameraController::Position() const { return Owner()->Position(); }

void CameraController::MoveBy(Vector3 shift) {
  Owner()->SetPosition(Position() + shift);
  RecalculateCameraPositionWithClamp(Position());
}

// Puts the camera back inside its bounds, and answers how near to the target it may go.
Vector3 CameraController::RecalculateCameraPositionWithClamp(Vector3 target) {
  const auto clamped = _cameraLogic ? _cameraLogic->ClampPosition(_scrollSettings, Position(), target)
                                    : ICameraLogic::Positions{_scrollSettings.ClampPosition(Position(), true),
                                                              _scrollSettings.ClampPosition(target, false)};
  Owner()->SetPosition(clamped.Current);
  return clamped.Target;
}

// A touch stops the glide after a swipe, so that a tap lands on what lay under the finger as it came down.
void CameraController::OnPointerDown() {
  _isTouchedSinceOpened = true;
  if (_directionInertiaUpdating || IsNegligible(_directionInertia)) return;
  const bool gliding = IsCameraPositionNeedUpdate();
  _directionInertia = {};
  if (gliding) Message::Other::Event::Publish("CheckCameraMove.ON_MOVE_COMPLETE");
}

void CameraController::OnScrollBegin() {
  StopFocusTween();
  _directionInertia = {};
  _directionInertiaUpdating = true;
}

void CameraController::OnScrollUpdate(const Message::Input::Scroll::Update& message) {
  if (_isLocking) return;
  const auto& settings = _scrollSettings.Current();
  const Vector3 step = message.DeltaWorldPosition * Vector3(settings.AxisX() ? 1 : 0, settings.AxisY() ? 1 : 0, 1);
  _directionInertia = (_directionInertia + step) / 2;
  _lastScrollStepTime = Time::RealTime();
  MoveBy(-step);
}

// The pointer reports only when it moves, so a pointer that rested would otherwise still carry its last speed.
void CameraController::OnScrollEnd() {
  _directionInertiaUpdating = false;
  if (Time::RealTime() - _lastScrollStepTime >= RESTED_BEFORE_RELEASE) _directionInertia = {};
  _directionInertia = _scrollSettings.CreateStartInertia(_directionInertia);
}

bool CameraController::IsCameraPositionNeedUpdate() const { return _directionInertia.Length() > SLOWEST_GLIDE; }

void CameraController::UpdateInertia() {
  if (_directionInertiaUpdating || IsNegligible(_directionInertia)) return;
  _directionInertia = _scrollSettings.DumpInertia(_directionInertia);
  if (IsCameraPositionNeedUpdate()) {
    MoveBy(-_directionInertia * Time::DeltaTime());
    Message::Other::Event::Publish("CheckCameraMove.ON_MOVE");
  } else {
    Message::Other::Event::Publish("CheckCameraMove.ON_MOVE_COMPLETE");
    _directionInertia = {};
  }
}

void CameraController::OnDragScroll(const Message::Input::DragScroll::Update& message) {
  if (_isLocking) return;
  const auto& settings = _scrollSettings.Current();
  const float edge = settings.DragScrollScreenBorderFactor() * Screen::Area().Height;
  const Rect calmArea = Rect::FromMinMax({edge, edge}, Screen::Area().Max() - Vector2{edge, edge});
  const Vector2 onScreen = _camera->WorldToScreenPoint(message.TargetWorldPosition).XY();
  const Vector2 overhang = onScreen - GetClamped(onScreen, calmArea);

  const Vector3 before = Position();
  if (!IsNegligible(overhang)) MoveBy(overhang.Normalized() * settings.DragScrollSpeed());
  if (message.OnCameraCorrected) message.OnCameraCorrected(Position() - before);
}

void CameraController::OnZoomBegin() {
  if (_isLocking) return;
  _lastOrthographicSize = _camera->OrthographicSize();
  _zoomSmoothing.reset();
}

void CameraController::OnZoomUpdate(const Message::Input::Zoom::Update& message) {
  if (_isLocking) return;
  const float current = _camera->OrthographicSize();
  const float wanted = current - message.DeltaZoom * _zoomSettings.Current().ZoomDeltaMultiplier();
  const float size = _zoomSettings.ClampOrthographicSize(_scrollSettings.ClampOrthographicSize(wanted), true);
  if (size == current) return;
  _targetOrthographicSize = size;
  UpdateCameraZoom(size);
}

void CameraController::OnZoomEnd() {
  if (_isLocking) return;
  RecalculateCameraZoom();
  _lastOrthographicSize = 0;  // So that the end of a pinch is always reported.
  const std::chrono::duration<float> delay(_zoomSettings.Current().UpdatingDelay());
  _zoomSmoothing = ZoomSmoothing{Time::GameTime() + std::chrono::duration_cast<TimeSpan>(delay)};
}

void CameraController::OnZoomRequest(const Message::Camera::Zoom::Update& message) {
  _targetOrthographicSize = message.OrthographicSize;
  _zoomSmoothing = ZoomSmoothing{Time::GameTime()};
  RecalculateCameraZoom();
}

// Each step starts from the size of the step before, which eases out.
void CameraController::UpdateZoomSmoothing() {
  if (!_zoomSmoothing || _zoomSmoothing->StartTime > Time::GameTime()) return;
  const float duration = _zoomSettings.Current().Duration();
  const float progress = _zoomSmoothing->Progress += Time::DeltaTime() / (duration > 0 ? duration : 1);
  if (progress >= 1) _zoomSmoothing.reset();
  UpdateCameraZoom(Lerp(_camera->OrthographicSize(), _targetOrthographicSize, progress));
}

void CameraController::UpdateCameraZoom(float size) {
  _camera->SetOrthographicSize(_scrollSettings.ClampOrthographicSize(size));
  _scrollSettings.UpdateCameraBounds(_camera->OrthographicSize());
  RecalculateCameraPositionWithClamp(Position());
}

void CameraController::RecalculateCameraZoom() {
  _targetOrthographicSize = _zoomSettings.ClampOrthographicSize(_targetOrthographicSize, false);
  UpdateCameraZoom(_zoomSettings.ClampOrthographicSize(_camera->OrthographicSize(), true));
}

}  // namespace Tidewell
