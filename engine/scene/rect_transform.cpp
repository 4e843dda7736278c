/*
 * Works out a canvas rectangle from its anchors, pivot, anchored position and size delta, and
 * tells the owner what a change affects. Setters ignore an equal value; a move only marks the pose
 * stale, while other changes notify of a changed rect. Derived sizes are not kept here but read up
 * through the parents each time.
 */
#include "engine/scene/rect_transform.h"

#include <utility>

#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(RectTransform);

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == _anchorMin && max == _anchorMax) return;
  _anchorMin = min;
  _anchorMax = max;
  Reshaped();
  if (Owner()) Owner()->CountHanging();
}

void RectTransform::SetPivot(Vector2 pivot) {
  if (std::exchange(_pivot, pivot) == pivot) return;
  Reshaped();
  // LocalRect lies around the pivot, so a new pivot shifts the corner from which the children's
  // anchors are measured; hence they are counted too.
  if (Owner()) Owner()->CountHanging(true);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  if (std::exchange(_anchoredPosition, position) != position && Owner()) Owner()->MarkPoseStale();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  const Vector2 before = std::exchange(_sizeDelta, sizeDelta);
  if (before != sizeDelta && Owner()) Owner()->NotifyRectChanged(before.X != sizeDelta.X, before.Y != sizeDelta.Y);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  // Offsets (10, 20) and (110, 60) with a centred pivot give position (60, 40) and size delta
  // (100, 40).
  SetAnchoredPosition(min + (max - min) * _pivot);
  SetSizeDelta(max - min);
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetOffsets({}, {});
}

Vector2 RectTransform::StretchedSize() const { return ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta; }

// Anchors 0.25 and 0.75 under a parent 400 wide span 200, so a width of 300 needs a delta of 100.
void RectTransform::SetSize(Vector2 size) { SetSizeDelta(size - ParentRect().Size() * (_anchorMax - _anchorMin)); }

Rect RectTransform::LocalRect() const {
  const Vector2 size = Size();
  return {-size.X * _pivot.X, -size.Y * _pivot.Y, size.X, size.Y};
}

Rect RectTransform::WorldRect() const { return Owner()->LocalToWorld().ApplyToRect(LocalRect()); }

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  const Rect rect = LocalRect();
  const auto corner = [this](float x, float y) { return Owner()->TransformPoint({x, y, 0}); };
  return {corner(rect.X, rect.Y), corner(rect.X, rect.Max().Y), corner(rect.Max().X, rect.Max().Y),
          corner(rect.Max().X, rect.Y)};
}

Rect RectTransform::ParentRect() const {
  // Without a parent rect the anchors span nothing, and the size is SizeDelta alone.
  const SceneObject* const parent = Owner() ? Owner()->_parent : nullptr;
  return parent && parent->_rect ? parent->_rect->LocalRect() : Rect{};
}

Vector2 RectTransform::AnchorPoint() const {
  const Rect parent = ParentRect();
  return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::Reshaped() {
  if (!Owner()) return;
  Owner()->MarkPoseStale();
  Owner()->NotifyRectChanged();
}

}  // namespace Tidewell
