#include "engine/canvas/layout/layout.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "base/async/scope_guard.h"
#include "engine/loop/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// What a pass learnt about one object, kept until something in or below it is marked.
struct Settled {
  Weak<SceneObject> Object;
  std::optional<LayoutSize> Horizontal;
  std::optional<std::pair<float, LayoutSize>> Vertical;  // With the width it was measured at.
  std::optional<Vector2> LaidOut[2];                     // Its size after each pass over it.
};

// The children of an object that were marked, or laid out, since its watcher last asked: a group, or the layout's own
// memo of a long list.
struct ChildrenWatch {
  const void* Watcher = nullptr;
  std::vector<uint64_t> Changed;
  bool All = true;
  bool HearsResizes = false;  // Also of the children that a group gave another size.
};

// What a pass along one axis knows of a long list: the ids of its rows by place as they stood at its last pass, which
// hold while the list's count of rearrangements stays. It is told of each row that is marked, laid out or resized, as
// it happens.
struct ListPass {
  struct Row {
    uint64_t Id;
  };
  std::vector<Row> Rows;
  uint64_t Rearranged = 0;
  bool IdsRise = true;
};
struct ListMemo {
  Weak<SceneObject> Owner;
  ListPass Passes[2];  // By axis.
};
// From this many children on.
constexpr size_t LongList = 16;

// More than this many at once are not kept apart: the group measures every child again.
constexpr size_t MostChangedChildren = 64;

// What is known of a destroyed object is dropped once what is known has doubled since the last sweep, and at the
// latest after this many: each entry's weak hold keeps the object's memory, and a town loaded anew leaves some.
constexpr size_t FewestBeforeSweep = 64;

struct LayoutState final : EngineModule {
  std::vector<Weak<SceneObject>> Marked;
  std::unordered_map<uint64_t, Settled> Known;  // By object id.
  // By the id of the groups' object, with its owner to sweep it by.
  std::unordered_map<uint64_t, std::pair<Weak<SceneObject>, std::vector<ChildrenWatch>>> Watched;
  std::unordered_map<uint64_t, ListMemo> Lists;  // By the list's object id.
  size_t SweepAt = FewestBeforeSweep;
  const SceneObject* Rebuilding = nullptr;
  const SceneObject* SizingItself = nullptr;  // Whose controller is setting its own size.
  const Subscription Stage = Loop::On(Stage::Layout).Subscribe(&Layout::RebuildAllMarked, 100);
};

LayoutState& Layouts() { return Engine::Module<LayoutState>(); }

Settled& KnownOf(const SceneObject& object) {
  LayoutState& state = Layouts();
  if (state.Known.size() >= state.SweepAt) {
    const auto dead = [](const auto& entry) {
      const Ref<SceneObject> known = entry.second.first.Lock();
      return !known || !known->IsAlive();
    };
    std::erase_if(state.Known, [](const auto& entry) {
      const Ref<SceneObject> known = entry.second.Object.Lock();
      return !known || !known->IsAlive();
    });
    std::erase_if(state.Watched, dead);
    std::erase_if(state.Lists, [](const auto& entry) {
      const Ref<SceneObject> owner = entry.second.Owner.Lock();
      return !owner || !owner->IsAlive();
    });
    state.SweepAt = std::max(FewestBeforeSweep, state.Known.size() * 2);
  }
  Settled& known = state.Known[object.Id()];
  if (!known.Object) known.Object = const_cast<SceneObject*>(&object);
  return known;
}

const Settled* FindKnown(const SceneObject& object) {
  const auto& known = Layouts().Known;
  const auto found = known.find(object.Id());
  return found == known.end() ? nullptr : &found->second;
}

// The watchers of the object's parent hear of it.
void TellWatchers(LayoutState& state, const SceneObject& object, const SceneObject* parent) {
  if (state.Watched.empty() || !parent) return;
  const auto watched = state.Watched.find(parent->Id());
  if (watched == state.Watched.end()) return;
  for (ChildrenWatch& watch : watched->second.second) {
    if (watch.All) continue;
    if (watch.Changed.size() < MostChangedChildren) {
      watch.Changed.push_back(object.Id());
    } else {
      watch.Changed.clear();
      watch.All = true;
    }
  }
}

// A change to an object can change what it and every object around it want, and how they are laid out. The watchers
// of the objects on the way up hear which of their children it went through. An object that a controller of its own
// gave another size still wants what it did, and is laid out at that size: only the objects around it are forgotten.
void Forget(const SceneObject& object) {
  LayoutState& state = Layouts();
  for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
    if (at != &object || at != state.SizingItself) state.Known.erase(at->Id());
    TellWatchers(state, *at, at->Parent().Get());
  }
}

Layout::ChangedChildren TakeChanged(const SceneObject& owner, const void* watcher, bool hearsResizes) {
  auto& [watchedOwner, watches] = Layouts().Watched[owner.Id()];
  if (!watchedOwner) watchedOwner = const_cast<SceneObject*>(&owner);
  auto watch = std::ranges::find(watches, watcher, &ChildrenWatch::Watcher);
  if (watch == watches.end()) watch = watches.insert(watches.end(), {.Watcher = watcher, .HearsResizes = hearsResizes});
  Layout::ChangedChildren changed{std::exchange(watch->Changed, {}), std::exchange(watch->All, false)};
  std::ranges::sort(changed.Ids);
  return changed;
}

std::vector<Ref<LayoutController>> ControllersOf(const SceneObject& object) {
  auto controllers = object.GetComponents<LayoutController>();
  std::erase_if(controllers, [](const auto& controller) { return !controller->IsEnabled(); });
  return controllers;
}

Ref<SceneObject> OutermostGroupAround(Ref<SceneObject> object) {
  while (object->Parent() && std::ranges::any_of(ControllersOf(*object->Parent()),
                                                 [](const auto& controller) { return controller->IsGroup(); }))
    object = object->Parent();
  return object;
}

int PassIndex(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }

// A child that nothing has marked since the last pass, and that has kept its size, would come out as it is. What a
// pass across lays out hangs on the width alone; heights hang on the width too.
bool IsSettled(const SceneObject& object, Axis axis) {
  const Settled* known = FindKnown(object);
  const auto& laidOut = known ? known->LaidOut[PassIndex(axis)] : std::nullopt;
  const Vector2 size = object.RectOf()->Size();
  return laidOut && (axis == Axis::Horizontal ? laidOut->X == size.X : *laidOut == size);
}

void RunControllers(const std::vector<Ref<LayoutController>>& controllers, Axis axis) {
  for (const bool groups : {false, true})
    for (const auto& controller : controllers)
      if (controller->IsGroup() == groups) controller->SetLayout(axis);
}

void RunPass(const SceneObject& object, Axis axis);

// What was told of the object's children since its watcher last asked; null until anything was.
const ChildrenWatch* PendingOf(const SceneObject& object, const void* watcher) {
  const auto& watched = Layouts().Watched;
  const auto found = watched.find(object.Id());
  if (found == watched.end()) return nullptr;
  const auto watch = std::ranges::find(found->second.second, watcher, &ChildrenWatch::Watcher);
  return watch == found->second.second.end() ? nullptr : &*watch;
}

// Lays the child out along the axis unless it is hidden, has no rect, or is settled; it is held while it is laid out.
void PassChild(const std::vector<Ref<SceneObject>>& children, size_t at, Axis axis) {
  const SceneObject& child = *children[at];
  if (!child.IsActiveSelf() || !child.RectOf() || IsSettled(child, axis)) return;
  const Ref<SceneObject> held = children[at];
  RunPass(*held, axis);
}

// The children are read in place: a pass lays out sizes and places, and adds or takes away no child. Of a long list, a
// pass walks, in their order, only the rows added since its last pass along the axis and those that it was told of
// since then, also during this walk; when the rows were rearranged in any other way, or when more were told of than
// are kept apart, it walks every row from there on.
void PassChildren(const SceneObject& object, Axis axis) {
  const auto& children = object.Children();
  if (children.size() < LongList) {
    for (size_t at = 0; at < children.size(); ++at) PassChild(children, at, axis);
    return;
  }
  ListMemo& memo = Layouts().Lists[object.Id()];
  if (!memo.Owner) memo.Owner = const_cast<SceneObject*>(&object);
  ListPass& pass = memo.Passes[PassIndex(axis)];
  const Layout::ChangedChildren told = TakeChanged(object, &pass, true);
  if (std::exchange(pass.Rearranged, object.ChildrenRearranged()) != object.ChildrenRearranged() || told.All ||
      pass.Rows.size() > children.size())
    pass.Rows.clear();
  const size_t known = pass.Rows.size();
  pass.Rows.resize(children.size());
  for (size_t at = known; at < children.size(); ++at) pass.Rows[at].Id = children[at]->Id();
  const bool idsRose = pass.IdsRise;
  pass.IdsRise = Layout::RisesOn(pass.Rows, known, idsRose);
  const auto placesOf = [&, kept = std::span<const ListPass::Row>(pass.Rows.data(), known)](std::vector<uint64_t> ids) {
    std::ranges::sort(ids);
    return Layout::PlacesOf(ids, kept, idsRose);
  };

  // Every row from `from` on is walked, and before it those told of, in order.
  size_t from = known;
  const std::vector<size_t> toldPlaces = placesOf(told.Ids);
  std::set<size_t> ahead(toldPlaces.begin(), toldPlaces.end());
  size_t toldSeen = 0;
  const auto walk = [&](size_t at) {
    PassChild(children, at, axis);
    const ChildrenWatch* pending = at < from ? PendingOf(object, &pass) : nullptr;
    if (!pending || pending->Changed.size() == toldSeen) return;
    if (pending->All) {
      from = at + 1;
      return;
    }
    for (const size_t place :
         placesOf({pending->Changed.begin() + static_cast<ptrdiff_t>(toldSeen), pending->Changed.end()}))
      if (place > at) ahead.insert(place);
    toldSeen = pending->Changed.size();
  };
  while (!ahead.empty() && *ahead.begin() < from) walk(ahead.extract(ahead.begin()).value());
  for (size_t at = from; at < children.size(); ++at) walk(at);
}

void NoteLaidOut(const SceneObject& object, Axis axis) {
  KnownOf(object).LaidOut[PassIndex(axis)] = object.RectOf()->Size();
}

// An object takes its own size before it places its children. A child that fits itself to its content may change its
// size only in its own pass; then the object is laid out once more around what its children have become.
void RunPass(const SceneObject& object, Axis axis) {
  const auto controllers = ControllersOf(object);
  RunControllers(controllers, axis);
  NoteLaidOut(object, axis);
  PassChildren(object, axis);
  if (!FindKnown(object) && !controllers.empty()) {
    RunControllers(controllers, axis);
    PassChildren(object, axis);
  }
  NoteLaidOut(object, axis);
}

// Of the elements that have an opinion, the one with the highest priority wins; among equals, the largest value.
float Strongest(const std::vector<std::pair<int, LayoutSize>>& opinions, float LayoutSize::* field) {
  std::pair<int, float> best{INT32_MIN, 0};
  for (const auto& [priority, size] : opinions)
    if (size.*field >= 0) best = std::max(best, {priority, size.*field});
  return best.second;
}

LayoutSize Measure(const SceneObject& object, Axis axis) {
  std::vector<std::pair<int, LayoutSize>> opinions;
  for (const auto& component : object.Components())
    if (const auto* element = dynamic_cast<const ILayoutElement*>(component.Get()); element && component->IsEnabled())
      opinions.emplace_back(element->LayoutPriority(), element->Measure(axis));
  const float min = Strongest(opinions, &LayoutSize::Min);
  return {min, std::max(min, Strongest(opinions, &LayoutSize::Preferred)), Strongest(opinions, &LayoutSize::Flexible)};
}

}  // namespace

void LayoutController::SetDirty() const { Layout::MarkForRebuild(Owner()); }

void LayoutController::SetOwnSize(Axis axis, float size) const {
  const ScopeGuard done(
      [outer = std::exchange(Layouts().SizingItself, Owner().Get())] { Layouts().SizingItself = outer; });
  GetRect()->SetSize(WithAlong(GetRect()->Size(), axis, size));
}

// Heights hang on the width, so a height is known only for the width it was measured at.
LayoutSize Layout::SizeOf(const SceneObject& object, Axis axis) {
  if (axis == Axis::Horizontal) {
    if (const Settled* known = FindKnown(object); known && known->Horizontal) return *known->Horizontal;
    const LayoutSize size = Measure(object, axis);
    KnownOf(object).Horizontal = size;
    return size;
  }
  const float width = object.GetRect() ? object.GetRect()->Size().X : 0;
  if (const Settled* known = FindKnown(object); known && known->Vertical && known->Vertical->first == width)
    return known->Vertical->second;
  const LayoutSize size = Measure(object, axis);
  KnownOf(object).Vertical.emplace(width, size);
  return size;
}

bool Layout::ChangedChildren::Has(uint64_t id) const {
  return All || (!Ids.empty() && id >= Ids.front() && id <= Ids.back() && std::ranges::binary_search(Ids, id));
}

Layout::ChangedChildren Layout::TakeChangedChildren(const Component& group) {
  return TakeChanged(*group.Owner(), &group, false);
}

void Layout::NoteResized(const SceneObject& object) {
  const SceneObject* parent = object.Parent().Get();
  LayoutState& state = Layouts();
  const auto watched = parent ? state.Watched.find(parent->Id()) : state.Watched.end();
  if (watched == state.Watched.end()) return;
  for (ChildrenWatch& watch : watched->second.second) {
    if (!watch.HearsResizes || watch.All) continue;
    if (watch.Changed.size() < MostChangedChildren) {
      watch.Changed.push_back(object.Id());
    } else {
      watch.Changed.clear();
      watch.All = true;
    }
  }
}

void Layout::MarkForRebuild(const Ref<SceneObject>& object) {
  if (!Alive(object)) return;
  // Also while hidden: what it wants once shown again is measured anew.
  Forget(*object);
  if (!object->IsActiveInHierarchy()) return;
  const Ref<SceneObject> root = OutermostGroupAround(object);
  LayoutState& state = Layouts();
  if (ControllersOf(*root).empty() || (state.Rebuilding && root->IsChildOf(*state.Rebuilding))) return;
  if (std::ranges::find(state.Marked, root, &Weak<SceneObject>::Lock) == state.Marked.end())
    state.Marked.emplace_back(root);
}

void Layout::RebuildImmediate(const Ref<SceneObject>& object) {
  if (!Alive(object) || !object->GetRect()) return;
  {
    const ScopeGuard done(
        [outer = std::exchange(Layouts().Rebuilding, object.Get())] { Layouts().Rebuilding = outer; });
    RunPass(*object, Axis::Horizontal);
    RunPass(*object, Axis::Vertical);
  }
  // What this covered needs no second pass in the frame's stage.
  std::erase_if(Layouts().Marked, [&](const Weak<SceneObject>& marked) {
    const Ref<SceneObject> root = marked.Lock();
    return !root || root->IsChildOf(*object);
  });
}

void Layout::RebuildAllMarked() {
  // One rebuild can mark another; what is still restless after a few rounds waits for the next frame.
  for (int round = 0; round < 4 && !Layouts().Marked.empty(); ++round)
    for (const auto& root : std::exchange(Layouts().Marked, {})) RebuildImmediate(root.Lock());
}

}  // namespace Tidewell
