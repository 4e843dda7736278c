#include "game/ui/framework/screen/interface_edge.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/loop/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// The edges that stand on the screen now. There are a dozen or so, and a bubble asks them at every frame it moves.
struct ShownInterfaceEdges final : EngineModule {
  std::vector<Weak<InterfaceEdge>> Edges;
  void Stop() override { Edges.clear(); }
};

std::vector<Weak<InterfaceEdge>>& ShownEdges() { return Engine::Module<ShownInterfaceEdges>().Edges; }

// A button that a group has faded out takes no room, as one that is switched off takes none. The edge is active, and
// so is every object above it.
bool IsShown(const InterfaceEdge& edge) {
  if (!edge.IsActiveAndEnabled()) return false;
  for (Ref<SceneObject> object = edge.Owner(); object; object = object->Parent())
    for (const Ref<Component>& component : object->Components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(component.Get());
          group && group->IsEnabled() && group->Alpha() <= 0)
        return false;
  return true;
}

// Beyond the edge's own rectangle, what it holds takes room only where something is drawn: an empty place kept for a
// marker that is not shown takes none.
bool Draws(const SceneObject& object) {
  const auto graphic = object.GetComponent<Graphic>();
  return graphic && graphic->IsEnabled();
}

bool OverlapsAlong(float min, float max, float otherMin, float otherMax) { return min < otherMax && otherMin < max; }

}  // namespace

REGISTER_STORED(InterfaceEdge);

void InterfaceEdge::OnEnable() { ShownEdges().emplace_back(this); }

void InterfaceEdge::OnDisable() {
  std::erase_if(ShownEdges(), [this](const Weak<InterfaceEdge>& edge) {
    const Ref<InterfaceEdge> held = edge.Lock();
    return !held || held.Get() == this;
  });
}

Rect InterfaceEdge::OnScreen() const {
  const auto canvas = Canvas::Of(*Owner());
  return canvas ? OnScreen(canvas->RootCanvas()->WorldToScreenTransform()) : Rect{};
}

Rect InterfaceEdge::OnScreen(const Affine& toScreen) const {
  std::optional<Rect> covered;
  const auto walk = [&](this auto self, const Ref<SceneObject>& object) -> void {
    if (!object->IsActiveInHierarchy()) return;
    if (const auto rect = object->GetRect();
        rect && rect->LocalRect().Width > 0 && (object == Owner() || Draws(*object))) {
      const auto corners = rect->WorldCorners();
      const Rect onScreen =
          Rect::FromMinMax(toScreen.ApplyToPoint(corners[0]).XY(), toScreen.ApplyToPoint(corners[2]).XY());
      covered = covered ? covered->Union(onScreen) : onScreen;
    }
    for (const auto& child : object->Children()) self(child);
  };
  walk(Owner());
  return covered.value_or(Rect{});
}

namespace {

// The edges mostly stand on one canvas, whose camera and matrix are then looked up once for all of them.
std::vector<std::pair<InterfaceSide, Rect>> ShownEdgeRects(bool withPassing) {
  std::vector<std::pair<InterfaceSide, Rect>> edges;
  edges.reserve(ShownEdges().size());
  Ref<Canvas> lastRoot;
  Affine toScreen;
  for (const auto& weak : ShownEdges()) {
    const Ref<InterfaceEdge> edge = weak.Lock();
    if (!edge || !IsShown(*edge) || (!withPassing && edge->IsPassing())) continue;
    const auto canvas = Canvas::Of(*edge->Owner());
    if (!canvas) continue;
    if (const auto root = canvas->RootCanvas(); root != lastRoot) {
      lastRoot = root;
      toScreen = root->WorldToScreenTransform();
    }
    if (const Rect rect = edge->OnScreen(toScreen); rect.Width > 0 && rect.Height > 0)
      edges.emplace_back(edge->Side(), rect);
  }
  return edges;
}

}  // namespace

Rect InterfaceEdge::FreeArea(const Rect& screen) {
  Vector2 min = screen.Min();
  Vector2 max = screen.Max();
  for (const auto& [side, edge] : ShownEdgeRects(false)) {
    switch (side) {
      case InterfaceSide::Top:
        max.Y = std::min(max.Y, edge.Y);
        break;
      case InterfaceSide::Bottom:
        min.Y = std::max(min.Y, edge.Max().Y);
        break;
      case InterfaceSide::Left:
        min.X = std::max(min.X, edge.Max().X);
        break;
      case InterfaceSide::Right:
        max.X = std::min(max.X, edge.X);
        break;
    }
  }
  return Rect::FromMinMax(min, Vector2{std::max(min.X, max.X), std::max(min.Y, max.Y)});
}

Vector2 InterfaceEdge::ClearanceShift(const Rect& onScreen, Vector2 gap, PassingEdges passing) {
  const auto edges = ShownEdgeRects(passing == PassingEdges::Counted);
  Rect moved = onScreen;
  const auto slide = [&](bool vertical) {
    float shift = 0;
    for (const auto& [side, edge] : edges) {
      if ((side == InterfaceSide::Top || side == InterfaceSide::Bottom) != vertical) continue;
      // A button pushes only what would lie over it: along the top and the bottom what stands above or below it,
      // at the sides what stands beside it. The gaps between buttons are free for a bubble.
      const bool crosses = vertical ? OverlapsAlong(moved.X, moved.Max().X, edge.X, edge.Max().X)
                                    : OverlapsAlong(moved.Y, moved.Max().Y, edge.Y, edge.Max().Y);
      const bool near = vertical ? OverlapsAlong(moved.Y - gap.Y, moved.Max().Y + gap.Y, edge.Y, edge.Max().Y)
                                 : OverlapsAlong(moved.X - gap.X, moved.Max().X + gap.X, edge.X, edge.Max().X);
      if (!crosses || !near) continue;
      switch (side) {
        case InterfaceSide::Top:
          shift = std::min(shift, edge.Y - gap.Y - moved.Max().Y);
          break;
        case InterfaceSide::Bottom:
          shift = std::max(shift, edge.Max().Y + gap.Y - moved.Y);
          break;
        case InterfaceSide::Left:
          shift = std::max(shift, edge.Max().X + gap.X - moved.X);
          break;
        case InterfaceSide::Right:
          shift = std::min(shift, edge.X - gap.X - moved.Max().X);
          break;
      }
    }
    (vertical ? moved.Y : moved.X) += shift;
  };
  slide(true);
  slide(false);
  return moved.Min() - onScreen.Min();
}

float InterfaceEdge::CoveredArea(const Rect& onScreen, PassingEdges passing) {
  float area = 0;
  for (const auto& [side, edge] : ShownEdgeRects(passing == PassingEdges::Counted)) {
    const Rect covered = onScreen.Intersection(edge);
    area += covered.Width * covered.Height;
  }
  return area;
}

float InterfaceEdge::LayoutScale() {
  for (const auto& weak : ShownEdges())
    if (const Ref<InterfaceEdge> edge = weak.Lock())
      if (const auto canvas = Canvas::Of(*edge->Owner())) return canvas->RootCanvas()->ScaleFactor();
  return 1;
}

}  // namespace Tidewell
