#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace Tidewell {

// The components of type T on and below an object, depth first. Unless `recursive`, a branch ends at the first object
// that has any; below the object itself it always does.
template <class T>
std::vector<Ref<T>> EnumerateComponents(const SceneObject& object, bool includeSelf, bool recursive) {
  std::vector<Ref<T>> found;
  if (includeSelf) found = object.GetComponents<T>();
  if (!recursive && !found.empty()) return found;
  for (const auto& child : object.Children())
    for (Ref<T>& component : EnumerateComponents<T>(*child, true, false)) found.push_back(std::move(component));
  return found;
}

// The same, with `recursive` holding at every depth, and without the branches that start with a TRestriction.
template <class T, class TRestriction>
std::vector<Ref<T>> EnumerateComponents(const SceneObject& object, bool includeSelf, bool recursive) {
  std::vector<Ref<T>> found;
  if (includeSelf) found = object.GetComponents<T>();
  if (!recursive && !found.empty()) return found;
  for (const auto& child : object.Children()) {
    if (child->GetComponent<TRestriction>()) continue;
    for (Ref<T>& component : EnumerateComponents<T, TRestriction>(*child, true, recursive))
      found.push_back(std::move(component));
  }
  return found;
}

}  // namespace Tidewell
