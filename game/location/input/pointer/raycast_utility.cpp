#include "game/location/input/pointer/raycast_utility.h"

#include <tuple>

#include "engine/canvas/pointer/event_system.h"
#include "engine/render/render_state.h"
#include "engine/render/renderer.h"
#include "engine/world/collider.h"
#include "game/core/collections/lists.h"
#include "game/location/sorting/sortable_component.h"

namespace Tidewell {
namespace {

constexpr size_t MostWorldHits = 10;

bool IsDrawnBefore(const Ref<Renderer>& back, const Ref<Renderer>& front) {
  return RenderState::Current().IsDrawnBefore(*back, *front);
}

// The nearest object, from this one up, with an outline that takes taps: the one that its art belongs to.
Ref<SceneObject> OutlineOwner(const SceneObject& object) {
  for (const auto& collider : object.GetComponentsInParent<Collider2D>())
    if (collider->IsActiveAndEnabled()) return collider->Owner();
  return nullptr;
}

// The art of an object with an outline: what it draws but the parts with outlines of their own, as a kiosk set on a
// club. An outline on a part that draws nothing, as a crop's taller one over its field, has the art of the object it
// stands on.
std::vector<Ref<Renderer>> ArtOf(const Ref<SceneObject>& hit) {
  const auto drawnFor = [](const Ref<SceneObject>& owner) {
    std::vector<Ref<Renderer>> art;
    for (auto& renderer : owner->GetComponentsInChildren<Renderer>())
      if (OutlineOwner(*renderer->Owner()) == owner) art.push_back(std::move(renderer));
    return art;
  };
  auto art = drawnFor(hit);
  if (art.empty() && hit->Parent())
    if (const auto above = OutlineOwner(*hit->Parent())) art = drawnFor(above);
  return art;
}

// What of a hit object's art is drawn over the rest: at the point, and anywhere.
struct Pictures {
  Ref<Renderer> FrontAtPoint;
  Ref<Renderer> Front;
};

Pictures PicturesOf(const Ref<SceneObject>& hit, Vector2 point) {
  Pictures pictures;
  for (const auto& renderer : ArtOf(hit)) {
    if (!pictures.Front || IsDrawnBefore(pictures.Front, renderer)) pictures.Front = renderer;
    if (renderer->IsDrawnAt(point) && (!pictures.FrontAtPoint || IsDrawnBefore(pictures.FrontAtPoint, renderer)))
      pictures.FrontAtPoint = renderer;
  }
  return pictures;
}

// The objects whose art shows at the point, where their outlines may not reach: a building's roof, a tree's crown, a
// boat moored beside its club. Art belongs to the nearest object above it with an outline that takes taps, so that
// what takes no tap (the ground, a cloud) stays out; shadows lie under every building, and are left out.
std::vector<Ref<SceneObject>> OwnersOfArtAt(Vector2 point) {
  // A name that is not listed would be the default layer.
  const SortingLayer shadows = SortingLayer::Named(SortableComponent::ShadowLayer);
  std::vector<Ref<SceneObject>> owners;
  for (const auto& renderer : RenderState::Current().DrawnAt(point)) {
    if (shadows != SortingLayer{} && renderer->GetSortingLayer() == shadows) continue;
    const auto owner = OutlineOwner(*renderer->Owner());
    if (owner && (Physics2D::DefaultLayers >> (owner->Layer() & 31) & 1) && !Contains(owners, owner))
      owners.push_back(owner);
  }
  return owners;
}

}  // namespace

std::vector<Intersection> RaycastUtility::GetIntersections(Vector3 worldPosition) {
  struct Hit {
    Intersection Found;
    bool IsShown = false;
  };
  std::vector<Ref<SceneObject>> objects = WorldHits(worldPosition);
  for (auto& owner : OwnersOfArtAt(worldPosition.XY()))
    if (objects.size() < MostWorldHits && !Contains(objects, owner)) objects.push_back(std::move(owner));
  std::vector<Hit> hits;
  for (const auto& object : objects) {
    const Pictures pictures = PicturesOf(object, worldPosition.XY());
    const auto renderer = pictures.FrontAtPoint ? pictures.FrontAtPoint : pictures.Front;
    hits.push_back({{static_cast<int>(hits.size()), object, renderer,
                     renderer ? renderer->GetSortingLayer() : SortingLayer{}, renderer ? renderer->SortingOrder() : 0},
                    pictures.FrontAtPoint != nullptr});
  }
  // Those that show at the point, by the drawing order; then those with pictures elsewhere, by the same order; then
  // those that draw nothing, by their places.
  const auto place = [](const Intersection& hit) {
    return std::tuple(hit.SortingLayerId, hit.SortingOrder, hit.Index);
  };
  SortWith(hits, [&](const Hit& left, const Hit& right) {
    if (left.IsShown != right.IsShown) return left.IsShown;
    const Ref<Renderer>& leftArt = left.Found.Renderer;
    const Ref<Renderer>& rightArt = right.Found.Renderer;
    if ((leftArt != nullptr) != (rightArt != nullptr)) return leftArt != nullptr;
    if (leftArt && leftArt != rightArt) return IsDrawnBefore(rightArt, leftArt);
    return place(left.Found) > place(right.Found);
  });
  return GetConverted(hits, [](const Hit& hit) { return hit.Found; });
}

bool RaycastUtility::RaycastUi(Vector2 screenPosition, const std::function<bool(const Ref<SceneObject>&)>& predicate,
                               std::vector<Ref<SceneObject>>& objects) {
  if (!predicate) return false;
  AddRange(objects, Where(UiHits(screenPosition), predicate));
  return !objects.empty();
}

std::vector<Ref<SceneObject>> RaycastUtility::WorldHits(Vector3 worldPosition) {
  std::vector<Ref<SceneObject>> hits;
  for (const auto& collider : Physics2D::OverlapPoint(worldPosition.XY()))
    if (hits.size() < MostWorldHits) hits.push_back(collider->Owner());
  return hits;
}

std::vector<Ref<SceneObject>> RaycastUtility::UiHits(Vector2 screenPosition) {
  return GetConverted(EventSystem::RaycastAll(screenPosition), [](const RaycastResult& hit) { return hit.Target; });
}

}  // namespace Tidewell
