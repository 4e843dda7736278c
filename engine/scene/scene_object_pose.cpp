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

// Below a stale pose every pose is stale, so the walk can stop at the first.
void SceneObject::MarkPoseStale() {
  NoteWatchedChange();
  if (_isPoseStale) return;
  _isPoseStale = true;
  for (const auto& child : _children) child->MarkPoseStale();
}

const Affine& SceneObject::RefreshPose() const {
  const Affine local = Affine::FromPose(LocalPosition(), _localEulerAngles, _localScale);
  _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
  _isPoseStale = false;
  ++_poseVersion;
  return _localToWorld;
}

void SceneObject::NotifyRectChanged() {
  if (!_isActiveInHierarchy) return;
  Notify(&Component::OnRectChanged);
  for (size_t index = 0; index < _children.size(); ++index) {
    const Ref<SceneObject> child = _children[index];
    if (child->_rect && child->_rect->AnchorMin() != child->_rect->AnchorMax()) child->NotifyRectChanged();
  }
}

}  // namespace Tidewell
