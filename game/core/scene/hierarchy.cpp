#include "game/core/scene/hierarchy.h"

#include <algorithm>

#include "engine/canvas/layout/layout.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

void Free(const Ref<SceneObject>& object, std::optional<Vector3> scale) {
  object->SetParent(nullptr);
  if (scale) object->SetLocalScale(*scale);
}

void SetParent(const Ref<SceneObject>& object, const Ref<SceneObject>& parent, Vector3 targetLocalPos,
               std::optional<Vector3> targetLocalRot) {
  object->SetParent(parent);
  object->SetLocalPosition(targetLocalPos);
  if (targetLocalRot) object->SetLocalEulerAngles(*targetLocalRot);
}

void SetLocalParams(const Ref<SceneObject>& object, Vector3 localPos, Vector3 localRot,
                    std::optional<Vector3> localScl) {
  object->SetLocalPosition(localPos);
  object->SetLocalEulerAngles(localRot);
  if (localScl) object->SetLocalScale(*localScl);
}

void CopyParams(const Ref<SceneObject>& object, const Ref<SceneObject>& source) {
  const Vector3 rotation = source->EulerAngles();
  object->SetPosition(source->Position());
  object->SetEulerAngles(rotation);
}

void CopyLocalParams(const Ref<SceneObject>& object, const Ref<SceneObject>& source, bool withScale) {
  SetLocalParams(object, source->LocalPosition(), source->LocalEulerAngles());
  if (withScale) object->SetLocalScale(source->LocalScale());
}

Vector3 TransformRotation(const Ref<SceneObject>& object, Vector3 rotation) {
  const auto turn = [](Vector3 angles) { return Affine::FromPose({}, angles, Vector3::One()); };
  return (turn(object->EulerAngles()) * turn(rotation)).EulerAngles();
}

Ref<SceneObject> GetParent(Ref<SceneObject> object, int level) {
  for (; level > 0 && object->Parent(); --level) object = object->Parent();
  return object;
}

Ref<SceneObject> GetParent(Ref<SceneObject> object, const std::function<bool(const Ref<SceneObject>&)>& condition) {
  while (object && !condition(object)) object = object->Parent();
  return object;
}

std::vector<Ref<SceneObject>> EnumerateParents(const Ref<SceneObject>& object) {
  std::vector<Ref<SceneObject>> parents;
  for (auto parent = object->Parent(); parent; parent = parent->Parent()) parents.push_back(parent);
  return parents;
}

std::vector<Ref<SceneObject>> GetTopChildren(const Ref<SceneObject>& object) { return object->Children(); }

std::vector<Ref<SceneObject>> GetAllChildren(const Ref<SceneObject>& object) {
  std::vector<Ref<SceneObject>> list;
  GetAllChildren(object, list);
  return list;
}

void GetAllChildren(const Ref<SceneObject>& object, std::vector<Ref<SceneObject>>& list) {
  for (const auto& child : object->Children()) {
    list.push_back(child);
    GetAllChildren(child, list);
  }
}

std::vector<Ref<SceneObject>> EnumerateChildren(const Ref<SceneObject>& object, bool recursive) {
  std::vector<Ref<SceneObject>> list;
  for (const auto& child : object->Children()) {
    if (recursive) std::ranges::move(EnumerateChildren(child), std::back_inserter(list));
    list.push_back(child);
  }
  return list;
}

void DestroyChildren(const Ref<SceneObject>& object, const std::vector<Ref<SceneObject>>& excluded) {
  for (const auto& child : object->Children())
    if (std::ranges::find(excluded, child) == excluded.end()) child->Destroy();
  Layout::RebuildAllMarked();
}

}  // namespace Tidewell
