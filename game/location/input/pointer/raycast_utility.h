#pragma once

#include <functional>
#include <vector>

#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

class Renderer;

// An object of the world whose collider holds a point.
struct Intersection {
  int Index = 0;  // Among the hits, in the order the engine found them.
  Ref<SceneObject> GameObject;
  // The frontmost of its pictures, and of those below it, that shows at the point; else the frontmost of them all.
  Ref<Tidewell::Renderer> Renderer;
  SortingLayer SortingLayerId;
  int SortingOrder = 0;
};

// Says what lies under a point. A cast into the world finds ten objects at most.
class RaycastUtility {
public:
  // The objects whose outline holds the point, and those whose art shows there beyond their outline, as the player
  // sees them: first those whose pictures show at the point, the one drawn over the others first; then those whose
  // outline holds the point where their art is transparent, topmost first, and last those that draw nothing. So a tap
  // on what shows of a building behind another is that building's, and a tap beside every picture still finds the
  // outline it fell in.
  static std::vector<Intersection> GetIntersections(Vector3 worldPosition);

  // For each hit, unsorted, the T on or above its object.
  template <class T>
  static std::vector<Ref<T>> Raycast2D(Vector3 worldPosition) {
    return OnOrAbove<T>(WorldHits(worldPosition));
  }

  // The same in the interface, topmost first.
  template <class T>
  static std::vector<Ref<T>> RaycastUi(Vector2 screenPosition) {
    return OnOrAbove<T>(UiHits(screenPosition));
  }

  // Appends the objects that pass, and answers whether the list then holds any.
  static bool RaycastUi(Vector2 screenPosition, const std::function<bool(const Ref<SceneObject>&)>& predicate,
                        std::vector<Ref<SceneObject>>& objects);

private:
  static std::vector<Ref<SceneObject>> WorldHits(Vector3 worldPosition);
  static std::vector<Ref<SceneObject>> UiHits(Vector2 screenPosition);

  template <class T>
  static std::vector<Ref<T>> OnOrAbove(const std::vector<Ref<SceneObject>>& hits) {
    std::vector<Ref<T>> found;
    for (const auto& hit : hits)
      if (Ref<T> component = hit->GetComponentInParent<T>()) found.push_back(std::move(component));
    return found;
  }
};

}  // namespace Tidewell
