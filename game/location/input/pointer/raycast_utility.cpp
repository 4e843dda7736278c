#include "game/location/input/pointer/raycast_utility.h"

#include <tuple>

#include "engine/canvas/pointer/event_system.h"
#include "engine/render/renderer.h"
#include "engine/world/collider.h"
#include "game/core/collections/lists.h"

namespace Tidewell {

std::vector<Intersection> RaycastUtility::GetIntersections(Vector3 worldPosition) {
  std::vector<Intersection> intersections;
  for (const auto& hit : WorldHits(worldPosition)) {
    const auto renderer = hit->GetComponent<Renderer>();
    intersections.push_back({static_cast<int>(intersections.size()), hit, renderer,
                             renderer ? renderer->GetSortingLayer() : SortingLayer{},
                             renderer ? renderer->SortingOrder() : 0});
  }
  const auto place = [](const Intersection& hit) {
    return std::tuple(hit.SortingLayerId, hit.SortingOrder, hit.Index);
  };
  SortWith(intersections,
           [&](const Intersection& left, const Intersection& right) { return place(left) > place(right); });
  return intersections;
}

bool RaycastUtility::RaycastUi(Vector2 screenPosition, const std::function<bool(const Ref<SceneObject>&)>& predicate,
                               std::vector<Ref<SceneObject>>& objects) {
  if (!predicate) return false;
  AddRange(objects, Where(UiHits(screenPosition), predicate));
  return !objects.empty();
}

std::vector<Ref<SceneObject>> RaycastUtility::WorldHits(Vector3 worldPosition) {
  constexpr size_t MostHits = 10;
  std::vector<Ref<SceneObject>> hits;
  for (const auto& collider : Physics2D::OverlapPoint(worldPosition.XY()))
    if (hits.size() < MostHits) hits.push_back(collider->Owner());
  return hits;
}

std::vector<Ref<SceneObject>> RaycastUtility::UiHits(Vector2 screenPosition) {
  return GetConverted(EventSystem::RaycastAll(screenPosition), [](const RaycastResult& hit) { return hit.Target; });
}

}  // namespace Tidewell
