/*
 * Finds which registered components are in the camera's view and numbers the visible sortable ones
 * from back to front. Registration only queues a component; Update takes in the queue, then starts
 * a cull and a sort unless one of the kind is still running. Culling maintains the set in view,
 * from which sorting chooses its nodes; the order is computed on a worker from copies and written
 * back afterwards. Rising ids link the collections and keep them in order of registration.
 */
#include "game/location/sorting/renderable_components_controller.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "base/async/scope_guard.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "engine/render/camera.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/sorting/sortable_component.h"

namespace Tidewell {
namespace {

constexpr TimeSpan CullingFrequency = 50ms;

// How much past the camera's view culling still shows, as the camera's own widening of its rectangle.
constexpr float CullingExpansion = 0.1f;

// Switching is what costs; this many take about 2 ms. A count, unlike a stopwatch, makes a run repeat exactly.
constexpr int CullingSwitchesPerFrame = 1000;

struct DefaultSorter final : EngineModule {
  Ref<RenderableComponentsController> Controller = New<RenderableComponentsController>();
};

// The camera service comes first, then the first camera there is. With none the result is null,
// and Update leaves out the cull.
Ref<Camera> CullingCamera() {
  if (const auto cameras = Session::Service::TryGet<ICameraService>()) return cameras->GetWorldCamera();
  return Camera::All().empty() ? nullptr : Camera::All().front();
}

}  // namespace

const Ref<RenderableComponentsController>& RenderableComponentsController::Default() {
  return Engine::Module<DefaultSorter>().Controller;
}

void RenderableComponentsController::Register(const Ref<RenderableComponent>& component) {
  // A component already known keeps its first id and is not queued again; the id drawn for the
  // repeat is simply skipped.
  if (_ids.emplace(component.Get(), ++_lastId).second) _pendingComponents.emplace(_lastId, component);
}

bool RenderableComponentsController::Unregister(const Ref<RenderableComponent>& component) {
  const auto known = _ids.extract(component.Get());
  if (!known) return true;
  const Id id = known.mapped();
  // A component still pending has no entry. For an admitted one, the dynamic set tells whether the
  // grid holds it; the grid needs the rectangle kept at admission, as the object may have moved
  // since.
  if (const auto entry = _entries.extract(id); entry && !_dynamicRenderables.erase(id))
    _staticRenderables.Remove(id, entry.mapped().PlaceInGrid);
  _inView.erase(id);
  _staticElements.Remove(id);
  // False means that the component was still waiting to be taken in; an unknown one gives true
  // above.
  return _pendingComponents.erase(id) == 0;
}

void RenderableComponentsController::Update(const Ref<Camera>& camera) {
  // Comes first, so that new components can take part in this very update's cull and sort.
  TakeInPending();
  if (const Ref<Camera> eye = _inCulling ? nullptr : camera ? camera : CullingCamera())
    Cull(GetWorldRect(*eye, CullingExpansion)).Forget();
  if (!_inSorting && !_blockSorting) Sort().Forget();
}

std::vector<Ref<RenderableComponent>> RenderableComponentsController::AllComponents() const {
  std::vector<Ref<RenderableComponent>> components;
  for (const auto& [id, entry] : _entries) components.push_back(entry.Renderable);
  return components;
}

void RenderableComponentsController::TakeInPending() {
  // The queue is swapped for an empty one before the loop, so a registration made meanwhile cannot
  // disturb the map being walked.
  for (const auto& [id, component] : std::exchange(_pendingComponents, {})) {
    const Entry entry{component, As<SortableComponent>(component), component->GetWorldRect()};
    _entries.emplace(id, entry);
    // A component starts out as in view, wherever it stands. Listing it here makes it a candidate
    // for the next cull, which can then switch it off even if it is far from the camera.
    if (component->IsInView()) _inView.emplace(id, entry);
    component->IsDynamic() ? void(_dynamicRenderables.insert(id)) : _staticRenderables.Add(id, entry.PlaceInGrid);
    if (entry.Sortable && !component->IsDynamic()) _staticElements.Add(id, entry.Sortable->GetSortingData());
  }
}

Task<> RenderableComponentsController::Cull(Rect view) {
  _inCulling = true;
  // The flag falls when the coroutine ends, after the closing delay too, so that delay spaces one
  // cull from the next.
  const ScopeGuard done([this] { _inCulling = false; });
  int switches = 0;
  for (const Id id : CullingCandidates(view)) {
    const auto found = _entries.find(id);
    // The candidates were listed before the loop, and a switch or a wait for the next frame may
    // have removed some since.
    if (found == _entries.end()) continue;
    const bool isInView = SortUtility::HasIntersection(found->second.Renderable->WorldSizeRect(), view);
    if (isInView == found->second.Renderable->IsInView()) continue;
    // What a switch sets off may take components in or out: the entry is held apart.
    const Entry entry = found->second;
    // Recorded before the switch: if SetVisible leads to Unregister, the id is erased from the set
    // and is not put back afterwards.
    isInView ? void(_inView.emplace(id, entry)) : void(_inView.erase(id));
    entry.Renderable->SetVisible(isInView);
    // Only real switches count: in a run of 2500, it waits after the 1000th and the 2000th.
    if (++switches % CullingSwitchesPerFrame == 0) co_await NextFrame();
  }
  co_await Delay(CullingFrequency);
}

// Only these can have come into the view or left it: what stands near it, what was in it, and what moves.
std::vector<RenderableComponentsController::Id> RenderableComponentsController::CullingCandidates(
    const Rect& view) const {
  // Each of the three is in ascending order already, and holds an id once.
  const std::vector<Id> near = _staticRenderables.Near(view);
  std::vector<Id> nearOrSeen;
  nearOrSeen.reserve(near.size() + _inView.size());
  std::ranges::set_union(near, _inView | std::views::keys, std::back_inserter(nearOrSeen));
  std::vector<Id> candidates;
  candidates.reserve(nearOrSeen.size() + _dynamicRenderables.size());
  std::ranges::set_union(nearOrSeen, _dynamicRenderables, std::back_inserter(candidates));
  return candidates;
}

Task<> RenderableComponentsController::Sort() {
  const std::vector<Id> visible = VisibleSortables();
  // VisibleSortables puts dynamic ones last, so the last id alone tells whether there are any.
  const bool isAllStatic = visible.empty() || !_entries.at(visible.back()).Renderable->IsDynamic();
  // The same static ids keep the order they have. With a dynamic one among them the sort runs each
  // time, as it may have moved.
  if (isAllStatic && visible == _lastVisible) co_return;

  _inSorting = true;
  const ScopeGuard done([this] { _inSorting = false; });
  // The snapshot is taken before the wait, so the worker orders copies while the components may go
  // on changing.
  const auto order =
      co_await ComputeOnWorker([nodes = SnapshotOf(visible)]() mutable { return DrawOrderOf(std::move(nodes)); });
  // Blocking during the wait discards the result. _lastVisible is left as it was, so the discarded
  // order does not count as applied.
  if (_blockSorting) co_return;

  _lastVisible = visible;
  int nextOrder = 0;
  // The order holds positions in visible, not ids: 2, 0, 1 over the ids 4, 7, 9 means 9, 4, 7.
  // Components unregistered during the wait are passed over. Each one returns the number from
  // which the next goes on, so it may take up more than one.
  for (const size_t index : order)
    if (const auto entry = _entries.find(visible.at(index)); entry != _entries.end())
      nextOrder = entry->second.Sortable->SetSortingOrder(nextOrder);
}

// The static ones first, each kind in the order of registration.
std::vector<RenderableComponentsController::Id> RenderableComponentsController::VisibleSortables() const {
  std::vector<Id> visible;
  for (const bool isDynamic : {false, true})
    for (const auto& [id, entry] : _inView)
      if (entry.Sortable && entry.Sortable->IsDynamic() == isDynamic && entry.Sortable->IsVisible())
        visible.push_back(id);
  return visible;
}

std::vector<SortNode> RenderableComponentsController::SnapshotOf(const std::vector<Id>& visible) const {
  std::unordered_map<Id, size_t> indices;
  // Maps an id to its place in visible. The nodes are built in the same order, so that place is
  // also the node's index.
  for (const Id id : visible) indices.emplace(id, indices.size());

  std::vector<SortNode> nodes;
  for (const Id id : visible) {
    if (const auto& sortable = _entries.at(id).Sortable; sortable->IsDynamic()) {
      // No dependencies are given here: DrawOrderOf works them out from the current rectangles.
      nodes.push_back({sortable->GetSortingData(), true});
      continue;
    }
    SortNode& node = nodes.emplace_back(_staticElements.DataOf(id));
    // Static dependencies are kept by id for the whole map; those on elements not visible now have
    // no node and are dropped.
    for (const Id behind : _staticElements.DependenciesOf(id))
      if (const auto index = indices.find(behind); index != indices.end()) node.Dependencies.push_back(index->second);
  }
  return nodes;
}

}  // namespace Tidewell
