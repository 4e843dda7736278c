#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace Detail {

// Adds the components of the object itself that are a T, each cast once; whether there were any.
template <class T>
bool AddComponentsOf(const SceneObject& object, std::vector<Ref<T>>& found) {
  const size_t before = found.size();
  for (const Ref<Component>& component : object.Components())
    if (Ref<T> typed = As<T>(component)) found.push_back(std::move(typed));
  return found.size() > before;
}

// One list for the whole walk: an element is registered and shown with a walk for each kind of its parts.
template <class T, class TRestriction>
void EnumerateComponentsInto(const SceneObject& object, bool includeSelf, bool recursive, std::vector<Ref<T>>& found) {
  if (includeSelf && AddComponentsOf(object, found) && !recursive) return;
  for (const auto& child : object.Children()) {
    if constexpr (std::is_void_v<TRestriction>) {
      EnumerateComponentsInto<T, void>(*child, true, false, found);
    } else {
      const auto restricts = [](const Ref<Component>& component) { return Fits<TRestriction>(*component); };
      if (std::ranges::any_of(child->Components(), restricts)) continue;
      EnumerateComponentsInto<T, TRestriction>(*child, true, recursive, found);
    }
  }
}

}  // namespace Detail

// The components of type T on and below an object, depth first. Unless `recursive`, a branch ends at the first object
// that has any; below the object itself it always does.
template <class T>
std::vector<Ref<T>> EnumerateComponents(const SceneObject& object, bool includeSelf, bool recursive) {
  std::vector<Ref<T>> found;
  Detail::EnumerateComponentsInto<T, void>(object, includeSelf, recursive, found);
  return found;
}

// The same, with `recursive` holding at every depth, and without the branches that start with a TRestriction.
template <class T, class TRestriction>
std::vector<Ref<T>> EnumerateComponents(const SceneObject& object, bool includeSelf, bool recursive) {
  std::vector<Ref<T>> found;
  Detail::EnumerateComponentsInto<T, TRestriction>(object, includeSelf, recursive, found);
  return found;
}

}  // namespace Tidewell
