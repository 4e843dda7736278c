#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"

// Moving objects about in the scene's tree, and walking it. Rotations are angles in degrees.
namespace Tidewell {

class SceneObject;

// Takes the object from its parent, and leaves it where it is in the world.
void Free(const Ref<SceneObject>& object, std::optional<Vector3> scale = std::nullopt);

void SetParent(const Ref<SceneObject>& object, const Ref<SceneObject>& parent, Vector3 targetLocalPos,
               std::optional<Vector3> targetLocalRot = std::nullopt);
void SetLocalParams(const Ref<SceneObject>& object, Vector3 localPos, Vector3 localRot,
                    std::optional<Vector3> localScl = std::nullopt);

// The position and the rotation, in the world or local.
void CopyParams(const Ref<SceneObject>& object, const Ref<SceneObject>& source);
void CopyLocalParams(const Ref<SceneObject>& object, const Ref<SceneObject>& source, bool withScale = false);

// A rotation local to the object, as one in the world.
Vector3 TransformRotation(const Ref<SceneObject>& object, Vector3 rotation);

// Stops at the root.
Ref<SceneObject> GetParent(Ref<SceneObject> object, int level);

// The object itself, or the nearest above it, that meets the condition.
Ref<SceneObject> GetParent(Ref<SceneObject> object, const std::function<bool(const Ref<SceneObject>&)>& condition);

// Nearest first, without the object itself.
std::vector<Ref<SceneObject>> EnumerateParents(const Ref<SceneObject>& object);

std::vector<Ref<SceneObject>> GetTopChildren(const Ref<SceneObject>& object);

// Each child before its own descendants.
std::vector<Ref<SceneObject>> GetAllChildren(const Ref<SceneObject>& object);
void GetAllChildren(const Ref<SceneObject>& object, std::vector<Ref<SceneObject>>& list);

// Each child after its own descendants.
std::vector<Ref<SceneObject>> EnumerateChildren(const Ref<SceneObject>& object, bool recursive = true);

// The children stay until the end of the frame.
void DestroyChildren(const Ref<SceneObject>& object, const std::vector<Ref<SceneObject>>& excluded = {});

}  // namespace Tidewell
