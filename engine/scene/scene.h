#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace Tidewell {

// Everything that is live.
class Scene {
public:
  static const std::vector<Ref<SceneObject>>& Roots();

  // Destroys, at once, every object that is not kept on scene load; then instantiates `sceneTemplate`, if any.
  static Ref<SceneObject> Load(const Ref<SceneObject>& sceneTemplate);

  // The first object of that name or path, inactive ones too.
  static Ref<SceneObject> Find(std::string_view path);

  template <class T>
  static std::vector<Ref<T>> FindAll(Inactive inactive = Inactive::Skip) {
    std::vector<Ref<T>> all;
    for (const auto& root : Roots()) {
      if (inactive == Inactive::Skip && !root->IsActiveSelf()) continue;
      for (auto& component : root->GetComponentsInChildren<T>(inactive)) all.push_back(std::move(component));
    }
    return all;
  }

  template <class T>
  static Ref<T> FindFirst(Inactive inactive = Inactive::Skip) {
    const auto all = FindAll<T>(inactive);
    return all.empty() ? nullptr : all.front();
  }
};

}  // namespace Tidewell
