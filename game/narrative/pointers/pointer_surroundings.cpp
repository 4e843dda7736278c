/*
 * Walks the scene below each canvas drawn from the part's up to the arrow's, and keeps what it
 * finds as a tree of nodes stamped with the version of their objects. Gather refreshes that tree:
 * TakeOrWatch hands over an object's earlier node, Update decides whether it needs another visit,
 * Visit takes in its own boxes, and Collect flattens the tree into the list that Others returns.
 * Each node in the tree holds one Watch on its object, given back by Unwatch when the node drops
 * out or Forget runs. MayHaveChanged compares the stamps without walking.
 */
#include "game/narrative/pointers/pointer_surroundings.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

// All four corners count because the object may be turned: for a square of 100 turned by 45
// degrees, Min and Max alone fall on one line and span no width, while the four give about 141 by
// 141.
Rect SpanOnScreen(const SceneObject& object, const RectTransform& rect, const Affine& toScreen) {
  const Rect local = rect.LocalRect();
  const Affine& pose = object.LocalToWorld();
  std::optional<Rect> span;
  for (const Vector2 corner :
       {local.Min(), local.Max(), Vector2{local.X, local.Max().Y}, Vector2{local.Max().X, local.Y}}) {
    const Rect one = Rect::Around(toScreen.ApplyToPoint(pose.ApplyToPoint({corner.X, corner.Y, 0})).XY(), {});
    span = span ? span->Union(one) : one;
  }
  return *span;
}

Rect SpanOnScreen(const SceneObject& object) {
  const RectTransform* rect = object.RectOf();
  const auto canvas = Canvas::Of(object);
  return rect && canvas ? SpanOnScreen(object, *rect, canvas->WorldToScreenTransform()) : Rect{};
}

bool Surroundings::MayHaveChanged() const {
  if (!_isGathered || !_hasOrder || Canvas::OrderChanges() != _orderChanges) return true;
  // Comparing the roots alone is enough for watched changes, as Update too takes an unchanged
  // version to mean that nothing below has changed. A root that has died counts as a change.
  for (const Node& root : _roots)
    if (const auto held = root.Object.Lock(); !Alive(held) || held->WatchedVersion() != root.Version) return true;
  return std::ranges::any_of(_roots, &Surroundings::HasFaded);
}

bool Surroundings::Gather(const SceneObject& target, const SceneObject& arrow, const Rect& targetOnScreen,
                          const Rect& reach) {
  // A group that faded in or out, which no watching sees, has everything walked again.
  const bool isAnew = &target != _target || targetOnScreen != _targetOnScreen || reach != _reach ||
                      std::ranges::any_of(_roots, &Surroundings::HasFaded);
  // These must be set before the walk, since Visit reads the target, the arrow and the reach from
  // the members.
  _target = &target;
  _arrow = &arrow;
  _targetOnScreen = targetOnScreen;
  _reach = reach;
  _isGathered = true;
  if (!_hasOrder || Canvas::OrderChanges() != _orderChanges) {
    _orderChanges = Canvas::OrderChanges();
    _order = Canvas::InDrawingOrder();
    _hasOrder = true;
  }
  // What is drawn over the arrow, as a popup that opens over the town, the arrow cannot cover.
  const size_t from = DrawingPlace(target).value_or(0);
  // The range is half open. With six canvases, the part at 2 and the arrow at 4, places 2, 3 and 4
  // are walked; with the arrow at 1, only place 2. An arrow without a place gives 7, cut to 6, so
  // all from the part's up are walked.
  const size_t to = std::min(_order.size(), std::max(from + 1, DrawingPlace(arrow).value_or(_order.size()) + 1));
  std::vector<Node> roots;
  for (size_t place = from; place < to; ++place) {
    const Ref<SceneObject> object = _order[place]->Owner();
    if (!Alive(object) || !object->IsActiveInHierarchy()) continue;
    Node root = TakeOrWatch(_roots, roots.size(), object);
    Update(root, *object, *object, {}, _order[place]->RootCanvas()->WorldToScreenTransform(), 0, isAnew);
    roots.push_back(std::move(root));
  }
  // What is left here was not taken over, because its canvas has gone, turned inactive or left the
  // range. Nodes that were taken left empty ones behind, on which Unwatch does nothing.
  for (Node& root : _roots) Unwatch(root);
  _roots = std::move(roots);
  std::vector<Beside> others;
  for (const Node& root : _roots) Collect(root, others);
  // The comparison minds order too: the same boxes met in another order count as a change.
  const bool changed = others != _others;
  _others = std::move(others);
  return changed;
}

// The last list stays in _others, so the next Gather still compares with it. Clearing _target
// makes that Gather walk everything anew.
void Surroundings::Forget() {
  for (Node& root : std::exchange(_roots, {})) Unwatch(root);
  _isGathered = false;
  _target = nullptr;
  _arrow = nullptr;
  _order.clear();
  _hasOrder = false;
}

// Climbs from the object to its ancestors; a canvas that is not in the order is passed over for
// one further up.
std::optional<size_t> Surroundings::DrawingPlace(const SceneObject& object) const {
  for (const SceneObject* at = &object; at; at = at->Parent().Get())
    if (const auto canvas = at->GetComponent<Canvas>())
      if (const auto found = std::ranges::find(_order, canvas); found != _order.end())
        return static_cast<size_t>(found - _order.begin());
  return std::nullopt;
}

Surroundings::Node Surroundings::TakeOrWatch(std::vector<Node>& before, size_t index, const Ref<SceneObject>& object) {
  const auto isIt = [&](const Node& one) { return one.Object.Lock() == object; };
  // While nothing is added or removed, the node is found at its old index at once; the search
  // through all of them serves only after such a shift.
  auto held = index < before.size() && isIt(before[index]) ? before.begin() + static_cast<ptrdiff_t>(index)
                                                           : std::ranges::find_if(before, isIt);
  if (held == before.end()) {
    object->Watch();
    return {.Object = object};
  }
  // An empty node takes its place, so that the vector keeps its indices and the later Unwatch of
  // the leftovers does not end the watch that moves on with this node.
  Node node = std::move(*held);
  *held = {};
  return node;
}

void Surroundings::Unwatch(Node& node) {
  if (const auto held = node.Object.Lock(); Alive(held)) held->Unwatch();
  for (Node& child : node.Children) Unwatch(child);
}

bool Surroundings::HasFaded(const Node& node) {
  return std::ranges::any_of(
             node.Groups, [](const Group& one) { return !one.Group->IsAlive() || one.Group->Hides() != one.Hides; }) ||
         std::ranges::any_of(node.Children, &Surroundings::HasFaded);
}

void Surroundings::Collect(const Node& node, std::vector<Beside>& others) {
  others.insert(others.end(), node.Own.begin(), node.Own.end());
  for (const Node& child : node.Children) Collect(child, others);
}

void Surroundings::Update(Node& node, const SceneObject& root, const SceneObject& object, const Context& above,
                          const Affine& toScreen, int depth, bool isAnew) const {
  object.LocalToWorld();
  const uint64_t version = object.WatchedVersion();
  // A new version alone visits this object again but passes false down, so children with their old
  // version and context return at once. A new context or target has to reach them all, as their
  // versions do not show it.
  const bool again = isAnew || !node.IsWalked || node.Above != above;
  if (!again && version == node.Version) return;
  node.Version = version;
  node.IsWalked = true;
  node.Above = above;
  node.Own.clear();
  node.Groups.clear();
  const auto below = Visit(root, object, above, toScreen, node.Own, node.Groups);
  std::vector<Node> children;
  if (below)
    for (const auto& child : object.Children()) {
      if (!Shows(object, *child, above, *below, toScreen)) continue;
      // The root has depth 0, so nodes exist at depths 0, 1 and 2; boxes from depth 3 down all go
      // into the node at depth 2.
      if (depth >= WATCHED_DEPTH) {
        Walk(root, *child, *below, toScreen, node.Own, node.Groups);
        continue;
      }
      Node one = TakeOrWatch(node.Children, children.size(), child);
      Update(one, root, *child, *below, toScreen, depth + 1, again);
      children.push_back(std::move(one));
    }
  for (Node& gone : node.Children) Unwatch(gone);
  node.Children = std::move(children);
}

bool Surroundings::Shows(const SceneObject& object, const SceneObject& child, const Context& above,
                         const Context& below, const Affine& toScreen) {
  if (!child.IsActiveSelf()) return false;
  // Only direct children of the list's content are tested against the view. A child without a
  // rectangle counts as shown.
  return &object != above.RowsOf || !child.RectOf() || !below.Clip ||
         SpanOnScreen(child, *child.RectOf(), toScreen).Overlaps(*below.Clip);
}

void Surroundings::Walk(const SceneObject& root, const SceneObject& object, const Context& above,
                        const Affine& toScreen, std::vector<Beside>& others, std::vector<Group>& groups) const {
  const auto below = Visit(root, object, above, toScreen, others, groups);
  if (!below) return;
  for (const auto& child : object.Children())
    if (Shows(object, *child, above, *below, toScreen)) Walk(root, *child, *below, toScreen, others, groups);
}

std::optional<Surroundings::Context> Surroundings::Visit(const SceneObject& root, const SceneObject& object,
                                                         Context context, const Affine& toScreen,
                                                         std::vector<Beside>& others,
                                                         std::vector<Group>& groups) const {
  if (&object == _target || &object == _arrow) return std::nullopt;
  Ref<ScrollRect> scroll;
  for (const Ref<Component>& component : object.Components()) {
    if (const auto group = As<CanvasGroup>(component)) {
      // Recorded before the return below, so that HasFaded can notice when a hidden group shows
      // again.
      groups.push_back({group, group->Hides()});
      if (group->Hides()) return std::nullopt;
      // Once an enabled group lets taps through, nothing below it can turn them on again.
      context.Taps = context.Taps && (!group->IsEnabled() || group->BlocksRaycasts());
    } else if (const auto canvas = As<Canvas>(component);
               canvas && &object != &root && canvas->IsEnabled() && canvas->OverrideSorting()) {
      // Such a canvas is walked as a root from its own place in the order; going on here would
      // count its controls twice or at the wrong height.
      return std::nullopt;
    } else if (!scroll) {
      scroll = As<ScrollRect>(component);
    }
  }
  const auto consider = [&](Rect onScreen, bool isPassing) {
    if (context.Clip) onScreen = onScreen.Intersection(*context.Clip);
    if (onScreen.Width > 0 && onScreen.Height > 0 && onScreen.Overlaps(_reach) && !_target->IsChildOf(object) &&
        !onScreen.Contains(_targetOnScreen.Center()))
      others.push_back({onScreen, isPassing});
  };
  const RectTransform* rect = object.RectOf();
  // A second pass, because a group listed after a control must still settle whether taps reach it,
  // or hide it before any box is added.
  for (const Ref<Component>& component : object.Components()) {
    if (!component->IsEnabled()) continue;
    // An edge counts even where taps are blocked; a press handler does not.
    if (const auto edge = As<InterfaceEdge>(component))
      consider(edge->OnScreen(toScreen), edge->IsPassing());
    else if (context.Taps && rect && Is<IPointerPressHandler>(component))
      consider(SpanOnScreen(object, *rect, toScreen), false);
  }
  // The clip is narrowed only after the object's own boxes are in, so it binds what lies below the
  // list and not the list itself. In nested lists the views intersect, and the inner content
  // becomes the one whose rows are tested.
  if (scroll && scroll->Viewport() && scroll->Content()) {
    const auto viewport = scroll->Viewport();
    const Rect view = SpanOnScreen(*viewport->Owner(), *viewport, toScreen);
    context.Clip = context.Clip ? context.Clip->Intersection(view) : view;
    context.RowsOf = scroll->Content()->Owner().Get();
  }
  return context;
}

}  // namespace Tidewell
