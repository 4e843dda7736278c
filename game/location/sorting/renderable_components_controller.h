#pragma once

#include <map>
#include <set>
#include <unordered_map>

#include "base/async/task.h"
#include "game/location/sorting/draw_order.h"
#include "game/location/sorting/rect_grid.h"
#include "game/location/sorting/static_depth_graph.h"

namespace Tidewell {

class Camera;
class RenderableComponent;
class SortableComponent;

// Switches off what the camera cannot see, and gives what it can see a drawing order from back to front.
class RenderableComponentsController final : public virtual Object {
public:
  static const Ref<RenderableComponentsController>& Default();

  // While it is blocked no order is worked out, and one that is under way is thrown away.
  static void BlockSorting() { Default()->_blockSorting = true; }
  static void UnblockSorting() { Default()->_blockSorting = false; }

  // A component is taken in at the next Update, which is when a static one's place is read.
  void Register(const Ref<RenderableComponent>& component);

  // False when the component had not been taken in yet.
  bool Unregister(const Ref<RenderableComponent>& component);

  // Before a location's items are made.
  void Prepare() { _blockSorting = false; }

  // Once a frame; without a camera it uses the world's.
  void Update(const Ref<Camera>& camera = nullptr);

  size_t ComponentsCount() const { return _entries.size(); }
  size_t VisibleComponentsCount() const { return _lastVisible.size(); }
  std::vector<Ref<RenderableComponent>> AllComponents() const;

private:
  using Id = StaticDepthGraph::Id;

  struct Entry {
    Ref<RenderableComponent> Renderable;
    Ref<SortableComponent> Sortable;  // The same object, if it is one.
    Rect PlaceInGrid;                 // Of a static one.
  };

  void TakeInPending();
  Task<> Cull(Rect view);
  std::vector<Id> CullingCandidates(const Rect& view) const;
  Task<> Sort();
  std::vector<Id> VisibleSortables() const;
  std::vector<SortNode> SnapshotOf(const std::vector<Id>& visible) const;

  std::unordered_map<const RenderableComponent*, Id> _ids;
  std::map<Id, Ref<RenderableComponent>> _pendingComponents;
  std::map<Id, Entry> _entries;
  std::map<Id, Entry> _inView;
  // A static renderable is where it was taken in; a dynamic one is looked at in every pass.
  RectGrid _staticRenderables{4};
  std::set<Id> _dynamicRenderables;
  StaticDepthGraph _staticElements;
  std::vector<Id> _lastVisible;
  Id _lastId = 0;
  bool _inCulling = false;
  bool _inSorting = false;
  bool _blockSorting = false;
};

}  // namespace Tidewell
