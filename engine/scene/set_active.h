#pragma once

#include <concepts>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

// Shows or hides a part that a template may leave out: nothing happens when there is none.
inline void SetActive(const Ref<SceneObject>& object, bool isActive) {
  if (object) object->SetActive(isActive);
}

// The same for the object that a component stands on.
template <class T>
  requires std::derived_from<T, Component>
void SetActive(const Ref<T>& component, bool isActive) {
  if (component) component->Owner()->SetActive(isActive);
}

}  // namespace Tidewell
