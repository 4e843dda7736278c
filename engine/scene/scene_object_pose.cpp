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
  // Only children stretched over the rect change with it; the rows of a long list, placed by its layout, do not, and
  // are passed over without a share of each.
  for (size_t index = 0; index < _children.size(); ++index) {
    const RectTransform* rect = _children[index]->_rect;
    if (!rect || rect->AnchorMin() == rect->AnchorMax()) continue;
    const Ref<SceneObject> child = _children[index];
    child->NotifyRectChanged();
  }
}

}  // namespace Tidewell
