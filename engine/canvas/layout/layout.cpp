#include "engine/canvas/layout/layout.h"

#include <algorithm>
#include <optional>
#include <queue>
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
};

// What the passes last knew of each row of a long list, by its place: the row that stood there, and whether it was
// found settled along each axis. It holds until the row is marked, laid out or resized by its group, which the layout
// hears of as it happens: a pass over the list then goes to those rows alone, and reads no other row's object or rect.
struct PassedChild {
  const SceneObject* Object = nullptr;
  uint64_t Id = 0;
  bool Settled[2] = {false, false};
};
struct ListMemo {
  Weak<SceneObject> Owner;
  std::vector<PassedChild> Children;
  uint64_t Rearranged = 0;  // The owner's count of its children's rearrangements, as the memo knows it.
  bool IdsRise = true;
  std::vector<size_t> Unsettled[2];  // By axis, places of rows in place that are not found settled along it.
};
// From this many children on.
constexpr size_t LongList = 16;

// More than this many at once are not kept apart: the group measures every child again.
constexpr size_t MostChangedChildren = 64;

struct LayoutState final : EngineModule {
  std::vector<Weak<SceneObject>> Marked;
  std::unordered_map<uint64_t, Settled> Known;  // By object id.
  // By the id of the groups' object, with its owner to sweep it by.
  std::unordered_map<uint64_t, std::pair<Weak<SceneObject>, std::vector<ChildrenWatch>>> Watched;
  std::unordered_map<uint64_t, ListMemo> Lists;  // By the list's object id.
  size_t SweepAt = 1024;
  const SceneObject* Rebuilding = nullptr;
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
    state.SweepAt = std::max<size_t>(1024, state.Known.size() * 2);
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
// of the objects on the way up hear which of their children it went through.
void Forget(const SceneObject& object) {
  LayoutState& state = Layouts();
  for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
    state.Known.erase(at->Id());
    TellWatchers(state, *at, at->Parent().Get());
  }
}

Layout::ChangedChildren TakeChanged(const SceneObject& owner, const void* watcher) {
  auto& [watchedOwner, watches] = Layouts().Watched[owner.Id()];
  if (!watchedOwner) watchedOwner = const_cast<SceneObject*>(&owner);
  auto watch = std::ranges::find(watches, watcher, &ChildrenWatch::Watcher);
  if (watch == watches.end()) watch = watches.insert(watches.end(), {.Watcher = watcher});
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

// A child that nothing has marked since the last pass, and that has kept its size, would come out as it is.
bool IsSettled(const SceneObject& object, Axis axis) {
  const Settled* known = FindKnown(object);
  const auto& laidOut = known ? known->LaidOut[PassIndex(axis)] : std::nullopt;
  return laidOut && *laidOut == object.RectOf()->Size();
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

bool IsTold(const ChildrenWatch* told, uint64_t id) {
  return told && (told->All || std::ranges::find(told->Changed, id) != told->Changed.end());
}

// The children are read in place, and the one passed is held: a pass lays out sizes and places, and adds or takes away
// no child. Of a long list, only the rows that it was told of since, that stand in another row's place, or that were
// not found settled along the axis, are looked at: the others are as they were. While rows were only added at its
// end, the others are not even walked over. Rows told of by a pass over an earlier row in this one are looked at too.
void PassChildren(const SceneObject& object, Axis axis) {
  const auto& children = object.Children();
  if (children.size() < LongList) {
    for (size_t index = 0; index < children.size(); ++index) {
      const SceneObject& child = *children[index];
      if (!child.IsActiveSelf() || !child.RectOf() || IsSettled(child, axis)) continue;
      const Ref<SceneObject> held = children[index];
      RunPass(*held, axis);
    }
    return;
  }
  LayoutState& state = Layouts();
  ListMemo& memo = state.Lists[object.Id()];
  if (!memo.Owner) memo.Owner = const_cast<SceneObject*>(&object);
  const Layout::ChangedChildren changed = TakeChanged(object, &state.Lists);
  std::vector<PassedChild>& rows = memo.Children;
  const int pass = PassIndex(axis);
  const bool grewOnly = std::exchange(memo.Rearranged, object.ChildrenRearranged()) == object.ChildrenRearranged() &&
                        !changed.All && rows.size() <= children.size();
  if (changed.All) rows.clear();
  const size_t kept = rows.size();
  rows.resize(children.size());
  // The rows that were there before; the new ones are all looked at.
  const std::span<const PassedChild> kepts(rows.data(), kept);
  // What the walk looks at, in order; all, unless only rows were added since.
  std::vector<size_t> looked;
  if (grewOnly) {
    looked = Layout::PlacesOf(changed.Ids, kepts, memo.IdsRise);
    looked.insert(looked.end(), memo.Unsettled[pass].begin(), memo.Unsettled[pass].end());
    for (size_t index = kept; index < rows.size(); ++index) looked.push_back(index);
    std::ranges::sort(looked);
  } else {
    memo.Unsettled[1 - pass].clear();
  }
  memo.Unsettled[pass].clear();
  const ChildrenWatch* told = nullptr;
  size_t toldSeen = 0;
  // Of the rows told of by the passes so far, those after the one just passed join the walk; once too many were told
  // of to be kept apart, every row after it does.
  std::priority_queue<size_t, std::vector<size_t>, std::greater<>> joined;
  size_t everyRowFrom = SIZE_MAX;
  const auto joinTold = [&](size_t after) {
    told = PendingOf(object, &state.Lists);
    if (!told || !grewOnly) return;
    if (told->All) {
      everyRowFrom = after + 1;
      return;
    }
    std::vector<uint64_t> ids(told->Changed.begin() + static_cast<ptrdiff_t>(std::min(toldSeen, told->Changed.size())),
                              told->Changed.end());
    toldSeen = told->Changed.size();
    std::ranges::sort(ids);
    for (const size_t index : Layout::PlacesOf(ids, kepts, memo.IdsRise))
      if (index > after) joined.push(index);
  };
  const auto look = [&](size_t index) {
    PassedChild& row = rows[index];
    const bool inPlace = row.Object == children[index].Get();
    const bool isTold = changed.Has(row.Id) || IsTold(told, row.Id);
    if (inPlace && row.Settled[pass] && !isTold) return;
    const SceneObject& child = *children[index];
    if (!inPlace || row.Id != child.Id() || isTold) {
      row = {.Object = &child, .Id = child.Id()};
      memo.Unsettled[1 - pass].push_back(index);
    }
    row.Settled[pass] = true;
    if (!child.IsActiveSelf() || !child.RectOf() || IsSettled(child, axis)) return;
    const Ref<SceneObject> held = children[index];
    RunPass(*held, axis);
    joinTold(index);
  };
  if (grewOnly) {
    size_t at = 0;
    for (std::optional<size_t> last; everyRowFrom == SIZE_MAX;) {
      while (at < looked.size() && last && looked[at] <= *last) ++at;
      while (!joined.empty() && last && joined.top() <= *last) joined.pop();
      if (at == looked.size() && joined.empty()) break;
      last = joined.empty() || (at < looked.size() && looked[at] < joined.top()) ? looked[at] : joined.top();
      look(*last);
    }
    for (size_t index = everyRowFrom; index < rows.size(); ++index) look(index);
  } else {
    for (size_t index = 0; index < rows.size(); ++index) {
      look(index);
      if (!rows[index].Settled[1 - pass]) memo.Unsettled[1 - pass].push_back(index);
    }
  }
  std::ranges::sort(memo.Unsettled[1 - pass]);
  memo.Unsettled[1 - pass].erase(std::ranges::unique(memo.Unsettled[1 - pass]).begin(), memo.Unsettled[1 - pass].end());
  memo.IdsRise = Layout::RisesOn(rows, grewOnly ? kept : 0, grewOnly && memo.IdsRise);
}

void NoteLaidOut(const SceneObject& object, Axis axis) {
  LayoutState& state = Layouts();
  KnownOf(object).LaidOut[PassIndex(axis)] = object.RectOf()->Size();
  TellWatchers(state, object, object.Parent().Get());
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
  return TakeChanged(*group.Owner(), &group);
}

void Layout::NoteResized(const SceneObject& object) {
  const SceneObject* parent = object.Parent().Get();
  LayoutState& state = Layouts();
  const auto watched = parent ? state.Watched.find(parent->Id()) : state.Watched.end();
  if (watched == state.Watched.end()) return;
  for (ChildrenWatch& watch : watched->second.second) {
    if (watch.Watcher != &state.Lists || watch.All) continue;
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
