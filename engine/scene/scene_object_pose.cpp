#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

Vector3 SceneObject::LocalPosition() const {
  return _rect ? Vector3(_rect->AnchorPoint() + _rect->AnchoredPosition(), _localPosition.Z) : _localPosition;
}

void SceneObject::SetLocalPosition(Vector3 position) {
  _localPosition = position;
  if (_rect) _rect->SetAnchoredPosition(position.XY() - _rect->AnchorPoint());
  MarkPoseStale();
}

void SceneObject::SetLocalEulerAngles(Vector3 degrees) {
  _localEulerAngles = degrees;
  MarkPoseStale();
}

void SceneObject::SetLocalScale(Vector3 scale) {
  _localScale = scale;
  MarkPoseStale();
}

void SceneObject::SetPosition(Vector3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetEulerAngles(Vector3 degrees) {
  const Affine parentTurn = Affine::FromPose({}, _parent ? _parent->EulerAngles() : Vector3{}, Vector3::One());
  SetLocalEulerAngles((parentTurn.Inverse() * Affine::FromPose({}, degrees, Vector3::One())).EulerAngles());
}

void SceneObject::SetWorldPose(const Affine& pose) {
  const Affine local = _parent ? _parent->LocalToWorld().Inverse() * pose : pose;
  _localEulerAngles = local.EulerAngles();
  _localScale = local.Scale();
  SetLocalPosition(local.Origin);
}

void SceneObject::MarkPoseStale() {
  NoteWatchedChange();
  if (_isPoseStale) return;
  _isPoseStale = true;
  for (SceneObject* child : _freshChildren) {
    child->_isListedFresh = false;
    child->MarkPoseStale();
  }
  _freshChildren.clear();
}

const Affine& SceneObject::RefreshPose() const {
  const Affine local = Affine::FromPose(LocalPosition(), _localEulerAngles, _localScale);
  _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
  _isPoseStale = false;
  ++_poseVersion;
  if (_parent && !std::exchange(_isListedFresh, true))
    _parent->_freshChildren.push_back(const_cast<SceneObject*>(this));
  return _localToWorld;
}

void SceneObject::UnlistFresh() {
  if (!std::exchange(_isListedFresh, false) || !_parent) return;
  auto& fresh = _parent->_freshChildren;
  if (const auto found = std::ranges::find(fresh.rbegin(), fresh.rend(), this); found != fresh.rend())
    fresh.erase(std::next(found).base());
}

// An object's own pose does not hang on its size. Of its children, those anchored off its pivot along an axis that
// changed move, and those stretched along it change their size with it; the rows of a long list, placed by its layout
// at its top, do neither when it grows, and are left as they are.
void SceneObject::NotifyRectChanged(bool alongX, bool alongY) {
  NoteWatchedChange();
  if (_isActiveInHierarchy) Notify(&Component::OnRectChanged);
  if (!_rect || !((alongX && _hanging[0] > 0) || (alongY && _hanging[1] > 0))) return;
  const Vector2 pivot = _rect->Pivot();
  // Made for the axes that changed, as most often only one of them has.
  const auto follow = [&]<bool AlongX, bool AlongY>() {
    for (size_t index = 0; index < _children.size(); ++index) {
      const RectTransform* rect = _children[index]->_rect;
      if (!rect) continue;
      const Vector2 min = rect->AnchorMin();
      const Vector2 max = rect->AnchorMax();
      const bool stretchesX = AlongX && min.X != max.X;
      const bool stretchesY = AlongY && min.Y != max.Y;
      // Most often the child is anchored at one point, and that is at the pivot along what changed.
      if (!stretchesX && !stretchesY && (!AlongX || min.X == pivot.X) && (!AlongY || min.Y == pivot.Y)) continue;
      const Vector2 anchor = min + (max - min) * rect->Pivot();
      const Ref<SceneObject> child = _children[index];
      if ((AlongX && anchor.X != pivot.X) || (AlongY && anchor.Y != pivot.Y)) child->MarkPoseStale();
      if (stretchesX || stretchesY) child->NotifyRectChanged(stretchesX, stretchesY);
    }
  };
  if (alongX && alongY)
    follow.operator()<true, true>();
  else if (alongX)
    follow.operator()<true, false>();
  else if (alongY)
    follow.operator()<false, true>();
}

void SceneObject::CountHanging(bool children) {
  uint8_t hangs = 0;
  if (_parent && _parent->_rect && _rect) {
    const Vector2 min = _rect->AnchorMin();
    const Vector2 max = _rect->AnchorMax();
    const Vector2 anchor = min + (max - min) * _rect->Pivot();
    const Vector2 pivot = _parent->_rect->Pivot();
    hangs = (min.X != max.X || anchor.X != pivot.X ? 1 : 0) | (min.Y != max.Y || anchor.Y != pivot.Y ? 2 : 0);
  }
  if (_parent)
    for (const int axis : {0, 1}) _parent->_hanging[axis] += ((hangs >> axis) & 1) - ((_hangs >> axis) & 1);
  _hangs = hangs;
  if (children)
    for (const auto& child : _children) child->CountHanging();
}

void SceneObject::UncountHanging() {
  if (_parent)
    for (const int axis : {0, 1}) _parent->_hanging[axis] -= (_hangs >> axis) & 1;
  _hangs = 0;
}

}  // namespace Tidewell
