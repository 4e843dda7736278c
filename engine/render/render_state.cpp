/*
 * Keeps an unordered list of renderers and sorts it afresh for each call of DrawingOrder. PlaceOf
 * turns a renderer into a list of keys, from its outermost sorting group down to itself, and
 * IsBehind compares two such lists. The chain of groups is cached on the renderer and looked up
 * again when its version differs from the shared one, which a group raises on being enabled or
 * disabled. RememberViews stores what the cameras show in the layout stage, and WasSeen tests
 * bounds against that record.
 */
#include "engine/render/render_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

constexpr int AfterAllLayoutPriority = -1000;

struct SortKey {
  SortingLayer Layer;
  int Order;
  float Nearness;
  uint64_t Age;

  auto operator<=>(const SortKey&) const = default;
};

template <class Sorted>
SortKey SortKeyOf(const Sorted& sorted) {
  // A smaller Z is nearer, so Z is negated to sort far things first: Z 5 gives -5 and comes before
  // Z 2 with -2. NaN becomes 0, as it compares with nothing and would break the strict order that
  // the sort needs.
  const float z = sorted.Owner()->Position().Z;
  return {sorted.GetSortingLayer(), sorted.SortingOrder(), std::isnan(z) ? 0 : -z, sorted.Owner()->Id()};
}

ptrdiff_t ComponentIndex(const Renderer& renderer) {
  const auto& components = renderer.Owner()->Components();
  return std::ranges::find(components, &renderer, &Ref<Component>::Get) - components.begin();
}

}  // namespace

// The key of the outermost group, or of the renderer itself; then the keys from there down to the renderer.
struct RenderState::Place {
  SortKey Outer;
  std::vector<SortKey> Inner;
  const Renderer* Drawn;
};

namespace {

bool IsBehind(const RenderState::Place& left, const RenderState::Place& right) {
  if (const auto order = left.Outer <=> right.Outer; order != 0) return order < 0;
  if (left.Inner != right.Inner) return left.Inner < right.Inner;
  // Equal keys include the same object id, so the two renderers sit on one object and its
  // component order decides.
  return ComponentIndex(*left.Drawn) < ComponentIndex(*right.Drawn);
}

}  // namespace

RenderState::RenderState()
    : _remembering(Loop::On(Stage::Layout).Subscribe([this] { RememberViews(); }, AfterAllLayoutPriority)) {}

void RenderState::Add(Renderer& renderer) {
  if (renderer._slot) return;
  renderer._slot = _renderers.size();
  renderer._enabledAtView = _viewCount;
  _renderers.push_back(&renderer);
}

void RenderState::Remove(Renderer& renderer) {
  if (!renderer._slot) return;
  // The last renderer moves into the freed slot, so nothing else has to shift, but the list keeps
  // no order. The slot is cleared at the end, as both steps here read it, also when the renderer
  // is itself the last.
  _renderers.back()->_slot = renderer._slot;
  _renderers[*renderer._slot] = _renderers.back();
  _renderers.pop_back();
  renderer._slot.reset();
}

bool RenderState::WasSeen(const Renderer& renderer) const {
  // A renderer enabled since the last RememberViews still carries the current count, so it was not
  // there to be seen.
  if (!renderer._slot || renderer._enabledAtView == _viewCount) return false;
  if (renderer.IsOverlay()) return true;
  const Rect bounds = renderer.Bounds();
  return bounds.Size() != Vector2{} && std::ranges::any_of(_views, [&](const View& view) {
           if (!view.WorldRect.Overlaps(bounds)) return false;
           const Ref<Camera> camera = view.Source.Lock();
           return camera && renderer.IsShownBy(*camera);
         });
}

std::vector<const Renderer*> RenderState::DrawingOrder(const Camera* camera) {
  const Rect view = camera ? camera->WorldRect() : Rect{};
  std::vector<Place> places;
  for (Renderer* renderer : _renderers) {
    if (renderer->IsOverlay() != !camera) continue;
    if (camera && !(renderer->IsShownBy(*camera) && view.Overlaps(renderer->Bounds()))) continue;
    places.push_back(PlaceOf(*renderer));
  }
  std::ranges::sort(places, IsBehind);

  std::vector<const Renderer*> order(places.size());
  std::ranges::transform(places, order.begin(), &Place::Drawn);
  return order;
}

std::vector<Ref<Renderer>> RenderState::DrawnAt(Vector2 world) const {
  std::vector<Ref<Renderer>> drawn;
  for (Renderer* renderer : _renderers)
    if (!renderer->IsOverlay() && renderer->Bounds().Contains(world) && renderer->IsDrawnAt(world))
      drawn.emplace_back(renderer);
  return drawn;
}

bool RenderState::IsDrawnBefore(Renderer& back, Renderer& front) {
  return &back != &front && IsBehind(PlaceOf(back), PlaceOf(front));
}

RenderState::Place RenderState::PlaceOf(Renderer& renderer) const {
  if (renderer._groupsVersion != _groupsVersion) FindGroups(renderer);
  Place place{.Outer = SortKeyOf(renderer), .Drawn = &renderer};
  // With group A inside group B, the renderer's key R first gives Outer A and Inner [R], then
  // Outer B and Inner [A, R].
  for (const SortingGroup* group : renderer._groups)
    place.Inner.insert(place.Inner.begin(), std::exchange(place.Outer, SortKeyOf(*group)));
  return place;
}

void RenderState::RememberViews() {
  ++_viewCount;
  _views.clear();
  for (Camera* camera : Cameras) _views.push_back({camera, camera->WorldRect()});
}

void RenderState::FindGroups(Renderer& renderer) const {
  renderer._groupsVersion = _groupsVersion;
  renderer._groups.clear();
  for (const auto& group : renderer.Owner()->GetComponentsInParent<SortingGroup>())
    if (group->IsActiveAndEnabled()) renderer._groups.push_back(group.Get());
}

}  // namespace Tidewell
