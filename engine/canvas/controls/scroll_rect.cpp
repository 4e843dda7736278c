/*
 * Pointer events place the content at once, while Update runs each late frame: it measures the
 * speed of a drag, or without one glides and springs back, then reports a move. ContentBounds
 * brings the content into the viewport's space, and WayBack turns that into the correction that
 * drag, wheel and glide share. _drag, _velocity and _lastPosition carry the state between events
 * and frames.
 */
#include "engine/canvas/controls/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// How far content follows a pull beyond its end: less and less, and never a whole view.
float Stretched(float pull, float viewLength) {
  if (viewLength <= 0) return 0;
  // For a view of 400, a pull of 400 shows as 400 * (1 - 1 / 1.55), about 142.
  return std::copysign(viewLength * (1 - 1 / (std::abs(pull) * 0.55f / viewLength + 1)), pull);
}

}  // namespace

REGISTER_STORED(ScrollRect);

Vector2 ScrollRect::NormalizedPosition() const {
  const Rect view = Viewport()->LocalRect();
  const Rect content = ContentBounds();
  const Vector2 hidden = content.Size() - view.Size();
  const Vector2 passed = view.Min() - content.Min();
  return {hidden.X > 0 ? passed.X / hidden.X : 0, hidden.Y > 0 ? passed.Y / hidden.Y : 0};
}

void ScrollRect::SetNormalizedPosition(Axis axis, float position) {
  // Sizes marked for rebuild must settle first, or the shift would come from stale bounds.
  Layout::RebuildAllMarked();
  const Rect view = Viewport()->LocalRect();
  const Rect content = ContentBounds();
  // With a view from 0 to 100 and content from -50 to 250, position 0.5 gives 0 - 200 * 0.5 + 50 =
  // -50, so the content then starts at -100.
  const Vector2 shift = view.Min() - (content.Size() - view.Size()) * position - content.Min();
  _content->SetAnchoredPosition(_content->AnchoredPosition() + WithAlong({}, axis, Along(shift, axis)));
  _velocity = WithAlong(_velocity, axis, 0);
}

// With nothing to scroll, a drag is left to a scroller behind this one, such as the map behind a bubble.
void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  if (!HasHiddenContent() && EventSystem::TakesDrags(Owner()->Parent()))
    return EventSystem::HandOverDrag(event.PointerId, Owner()->Parent());
  // Both starts are kept so that OnDrag places the content by the whole pull, not by adding up
  // steps.
  _drag = {event.PointerId, ScreenToLocalPoint(*Viewport()->Owner(), event.Position), _content->AnchoredPosition()};
}

bool ScrollRect::HasHiddenContent() const {
  constexpr float Tolerance = 0.5f;
  const Vector2 hidden = ContentBounds().Size() - Viewport()->LocalRect().Size();
  return (_horizontal && hidden.X > Tolerance) || (_vertical && hidden.Y > Tolerance);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!_drag) return;
  Vector2 position =
      _drag->ContentStart + ScreenToLocalPoint(*Viewport()->Owner(), event.Position) - _drag->PointerStart;
  const Vector2 back = WayBack(position - _content->AnchoredPosition());
  const Vector2 view = Viewport()->Size();
  // Adding the way back puts the content exactly at its end; elastic movement then lets it out
  // again by the damped pull.
  position += back;
  if (_movementType == Movement::Elastic) position -= {Stretched(back.X, view.X), Stretched(back.Y, view.Y)};
  MoveContentTo(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { _drag.reset(); }

void ScrollRect::OnScroll(const PointerEvent& event) {
  const Vector2 notches = event.ScrollDelta;
  // Without vertical scrolling, the vertical wheel moves the content sideways too.
  const Vector2 move = Vector2{_vertical ? -notches.X : notches.Y - notches.X, -notches.Y} * _scrollSensitivity;
  // WayBack stops the wheel at the ends even in elastic movement, without a stretch.
  MoveContentTo(_content->AnchoredPosition() + move + WayBack(move));
  StopMovement();
}

void ScrollRect::OnEnable() {
  _lastPosition = _content->AnchoredPosition();
  WhileEnabled(Loop::On(Stage::LateFrame).Subscribe(this, &ScrollRect::Update));
  WhileEnabled(EventSystem::OnAnyPress().Subscribe(this, [this](const PointerEvent& press) {
    if (press.CurrentRaycast.Target && press.CurrentRaycast.Target->IsChildOf(*Owner())) StopMovement();
  }));
}

void ScrollRect::OnDisable() {
  _drag.reset();
  StopMovement();
}

void ScrollRect::Update() {
  // A drag that was handed to another object ends without a word.
  if (_drag && !Input::IsPressed(_drag->Pointer)) _drag.reset();
  Layout::RebuildAllMarked();

  const float seconds = Time::UnscaledDeltaTime();
  if (!_drag)
    Glide(seconds);
  else if (_inertia && seconds > 0)
    _velocity = Lerp(_velocity, (_content->AnchoredPosition() - _lastPosition) / seconds, seconds * 10);

  // Replaced only now, as the drag speed above needs the former position, and before listeners
  // run, so a move they make is reported next frame.
  if (std::exchange(_lastPosition, _content->AnchoredPosition()) != _content->AnchoredPosition())
    OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::Glide(float seconds) {
  const Vector2 back = WayBack();
  // The exponential keeps springing back independent of the frame rate: with an elasticity of 0.1,
  // a sixtieth of a second covers about 15% of the way.
  const float settling = 1 - std::exp(-seconds / std::max(_elasticity, 0.001f));
  const bool isBeyondEnd = back.Length() > 0.01f;
  _velocity *= isBeyondEnd ? (1 - settling) * (1 - settling) : std::pow(_decelerationRate, seconds);
  if (_velocity.Length() < 1) StopMovement();

  Vector2 move = _velocity * seconds;
  if (_movementType == Movement::Clamped)
    move += WayBack(move);
  else if (isBeyondEnd)
    move += back.Length() < 0.5f ? back : back * settling;
  MoveContentTo(_content->AnchoredPosition() + move);
}

void ScrollRect::MoveContentTo(Vector2 position) const {
  const Vector2 now = _content->AnchoredPosition();
  _content->SetAnchoredPosition({_horizontal ? position.X : now.X, _vertical ? position.Y : now.Y});
}

// In the viewport's space. Content smaller than the view is grown around its pivot, which keeps it in place.
Rect ScrollRect::ContentBounds() const {
  Affine toView;
  for (Ref<SceneObject> object = _content->Owner(); object && object != Viewport()->Owner(); object = object->Parent())
    toView = Affine::FromPose(object->LocalPosition(), object->LocalEulerAngles(), object->LocalScale()) * toView;
  const Rect content = toView.ApplyToRect(_content->LocalRect());
  const Vector2 view = Viewport()->Size();
  const Vector2 lack{std::max(0.0f, view.X - content.Width), std::max(0.0f, view.Y - content.Height)};
  // Content 100 high with its pivot at the top, in a view of 400, lacks 300 and grows downwards by
  // all of it.
  const Vector2 min = content.Min() - lack * _content->Pivot();
  return Rect::FromMinMax(min, min + content.Size() + lack);
}

// How far the content would have to move to cover the view again.
Vector2 ScrollRect::WayBack(Vector2 afterMove) const {
  if (_movementType == Movement::Unrestricted) return {};
  const Rect view = Viewport()->LocalRect();
  const Rect content = ContentBounds();
  const Vector2 least = view.Max() - content.Max() - afterMove;
  const Vector2 most = view.Min() - content.Min() - afterMove;
  // The bounds are at least as large as the view, so least does not exceed most. With a view of 0
  // to 100 and content of 0 to 300, a move of 20 gives -220 and -20, so the way back is -20.
  return {_horizontal ? Clamp(0.0f, least.X, most.X) : 0, _vertical ? Clamp(0.0f, least.Y, most.Y) : 0};
}

}  // namespace Tidewell
