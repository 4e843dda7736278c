#pragma once

#include "engine/scene/scene_object.h"

// Everyday chores with scene objects and their components. Rotations are angles in degrees.
namespace Tidewell {

// After so many seconds of game time.
void Destroy(const Ref<SceneObject>& object, float time);

// With `autoDestroyOnReload` the object goes with the present session.
Ref<SceneObject> SetDontDestroyOnLoad(const Ref<SceneObject>& object, bool autoDestroyOnReload = false);

// Like As, but a scene object also stands for its components.
template <class T>
Ref<T> CastSmart(const Ref<Object>& object) {
  if (auto cast = As<T>(object)) return cast;
  const auto sceneObject = As<SceneObject>(object);
  return sceneObject ? sceneObject->GetComponent<T>() : nullptr;
}

template <class T>
Ref<T> GetOrAddComponent(const Ref<SceneObject>& object) {
  const Ref<T> component = object->GetComponent<T>();
  return component ? component : object->AddComponent<T>();
}

// With `localParams` the pose counts from the object's parent, if it has one; otherwise from the world.
void SetPose(const Ref<SceneObject>& object, Vector3 position, Vector3 rotation, bool localParams);

template <class T>
Ref<T> Instantiate(const Ref<T>& component, const Ref<SceneObject>& parent, Vector3 position, Vector3 rotation,
                   bool localParams = true) {
  const Ref<T> copy = Instantiate(component, parent);
  SetPose(Cast<Component>(copy)->Owner(), position, rotation, localParams);
  return copy;
}

// A closed line around the object, in its horizontal plane.
void DrawCircle(const Ref<SceneObject>& object, float radius, float lineWidth);

// A layer counts by its low five bits, and an unknown name is layer -1.
constexpr bool HasLayer(uint32_t mask, int layer) { return (mask >> (layer & 31) & 1) != 0; }
bool HasLayer(uint32_t mask, std::string_view layer);

}  // namespace Tidewell
