#include "game/ui/framework/screen/interface_edge.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/loop/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

struct MeasuredEdge {
  InterfaceSide Side;
  bool IsPassing;
  Rect OnScreen;

  bool operator==(const MeasuredEdge&) const = default;
};

// The rectangles of the shown edges are kept until something under them changes. A bubble asks for them at every
// frame it moves and a tooltip for each side it tries, while the buttons and counters that they come from seldom move.
// What they are worked out from is watched: each edge's object and all below it (SceneObject::Watch), the canvas groups
// above it that may fade it out, and the screens' cameras.
struct EdgeMeasure {
  // Held, so that a check at every placement needs no lock; a group that has gone is no longer alive.
  struct Group {
    Ref<CanvasGroup> Group;
    bool Hides;
  };
  struct Screen {
    Weak<Canvas> Root;
    Affine ToScreen;
  };
  // One edge as it was last measured: when one moves, the others are not measured again.
  struct Entry {
    Weak<InterfaceEdge> Edge;
    uint64_t Version = 0;
    std::optional<MeasuredEdge> Measured;  // None while it takes no room.
    std::vector<Group> Groups;
  };

  // The edges that stand on the screen now, a dozen or so, in the order they came.
  std::vector<Entry> Entries;
  std::vector<Screen> Screens;
  uint64_t Changes = 0;
  bool IsCollected = false;
  std::vector<MeasuredEdge> Edges;
  // Counts the times the collected edges came out otherwise than before, and the count last asked about.
  uint64_t Moves = 0;
  uint64_t MovesSeen = 0;
  // Counts the times the lasting edges, those that are not passing notices, came or went, or a standing one moved, and
  // which of them stood, a standing one where.
  uint64_t LastingMoves = 0;
  std::vector<const InterfaceEdge*> Lasting;
  std::vector<Rect> Standing;
};

struct ShownInterfaceEdges final : EngineModule {
  EdgeMeasure Measure;
  void Stop() override { Measure = {}; }
};

EdgeMeasure& Shown() { return Engine::Module<ShownInterfaceEdges>().Measure; }

// A button that a group has faded out takes no room, as one that is switched off takes none. The edge is active, and
// so is every object above it. The groups that decide it are noted in `groups`.
bool IsShown(const InterfaceEdge& edge, std::vector<EdgeMeasure::Group>& groups) {
  if (!edge.IsActiveAndEnabled()) return false;
  for (const SceneObject* object = edge.Owner().Get(); object; object = object->Parent().Get())
    for (const Ref<Component>& component : object->Components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(component.Get())) {
        groups.push_back({Cast<CanvasGroup>(component), group->Hides()});
        if (groups.back().Hides) return false;
      }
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

// An edge that comes is measured at the next question; one that goes takes its measure with it.
void InterfaceEdge::OnEnable() {
  Shown().Entries.push_back({.Edge = Weak<InterfaceEdge>(this)});
  Owner()->Watch();
}

void InterfaceEdge::OnDisable() {
  EdgeMeasure& measure = Shown();
  std::erase_if(measure.Entries, [this](const EdgeMeasure::Entry& entry) {
    const Ref<InterfaceEdge> held = entry.Edge.Lock();
    return !held || held.Get() == this;
  });
  measure.IsCollected = false;
  Owner()->Unwatch();
}

Rect InterfaceEdge::OnScreen() const {
  const auto canvas = Canvas::Of(*Owner());
  return canvas ? OnScreen(canvas->RootCanvas()->WorldToScreenTransform()) : Rect{};
}

Rect InterfaceEdge::OnScreen(const Affine& toScreen) const {
  std::optional<Rect> covered;
  const auto walk = [&](this auto self, const Ref<SceneObject>& object) -> void {
    if (!object->IsActiveInHierarchy()) return;
    // A part that marks an edge of its own, as the video's clapperboard under the diamonds' "+", is measured as that
    // edge: taken in here, it would widen this one's rectangle over what lies beside the part.
    if (object != Owner() && object->GetComponent<InterfaceEdge>()) return;
    if (const auto rect = object->GetRect()) {
      // Of the corners, the lower left and the upper right are all that count, but for a turned part, as a hint arrow
      // pointing from the side, which has its box round all four.
      if (const Rect local = rect->LocalRect(); local.Width > 0 && (object == Owner() || Draws(*object))) {
        const Affine& pose = object->LocalToWorld();
        const auto onScreen = [&](Vector2 corner) {
          return toScreen.ApplyToPoint(pose.ApplyToPoint({corner.X, corner.Y, 0})).XY();
        };
        Rect box = Rect::FromMinMax(onScreen(local.Min()), onScreen(local.Max()));
        if (pose.XAxis.Y != 0 || pose.YAxis.X != 0 || box.Width < 0 || box.Height < 0) {
          box = Rect::Around(onScreen(local.Min()), {});
          for (const Vector2 corner : {local.Max(), Vector2{local.X, local.Max().Y}, Vector2{local.Max().X, local.Y}})
            box = box.Union(Rect::Around(onScreen(corner), {}));
        }
        covered = covered ? covered->Union(box) : box;
      }
    }
    for (const auto& child : object->Children()) self(child);
  };
  walk(Owner());
  return covered.value_or(Rect{});
}

namespace {

bool IsSame(const Affine& a, const Affine& b) {
  return a.XAxis == b.XAxis && a.YAxis == b.YAxis && a.ZAxis == b.ZAxis && a.Origin == b.Origin;
}

// Whether what lies outside the edges' own objects stands as it did: the groups above them and the screens.
bool AroundStillHolds(const EdgeMeasure& measure) {
  for (const auto& entry : measure.Entries)
    for (const auto& [group, hides] : entry.Groups)
      if (!group->IsAlive() || group->Hides() != hides) return false;
  for (const auto& [weak, toScreen] : measure.Screens)
    if (const Ref<Canvas> root = weak.Lock(); !Alive(root) || !IsSame(root->WorldToScreenTransform(), toScreen))
      return false;
  return true;
}

const Affine& ToScreenOf(const Ref<Canvas>& root, std::vector<EdgeMeasure::Screen>& screens) {
  for (const auto& screen : screens)
    if (screen.Root.Lock() == root) return screen.ToScreen;
  return screens.emplace_back(Weak<Canvas>(root), root->WorldToScreenTransform()).ToScreen;
}

void MeasureEntry(EdgeMeasure::Entry& entry, std::vector<EdgeMeasure::Screen>& screens) {
  entry.Measured.reset();
  entry.Groups.clear();
  const Ref<InterfaceEdge> edge = entry.Edge.Lock();
  if (!edge) return;
  // A pose counts as changed only once it has been worked out, so the edge's is, whether or not it is shown now.
  edge->Owner()->LocalToWorld();
  entry.Version = edge->Owner()->WatchedVersion();
  if (!IsShown(*edge, entry.Groups)) return;
  const auto canvas = Canvas::Of(*edge->Owner());
  if (!canvas) return;
  if (const Rect rect = edge->OnScreen(ToScreenOf(canvas->RootCanvas(), screens)); rect.Width > 0 && rect.Height > 0)
    entry.Measured = MeasuredEdge{edge->Side(), edge->IsPassing(), rect};
}

// Whether what keeps clear of the edges may stay where it is: the same edges stand, and the passing ones, as a notice
// that slides out, where they stood. A button's own bobbing marker or jump does not place everything again.
bool AlikeForPlacing(const std::vector<MeasuredEdge>& now, const std::vector<MeasuredEdge>& before) {
  if (now.size() != before.size()) return false;
  for (size_t index = 0; index < now.size(); ++index) {
    const MeasuredEdge& edge = now[index];
    const MeasuredEdge& was = before[index];
    if (edge.Side != was.Side || edge.IsPassing != was.IsPassing || (edge.IsPassing && edge.OnScreen != was.OnScreen))
      return false;
  }
  return true;
}

// Which lasting edges take room counts, not where they stand: the quests button's jump and a counter's swell as goods
// fly into it come back where they were, and a notice sliding out at the same moment, which places the bubbles
// again, does not make them a change of the screen.
void CountLasting(EdgeMeasure& measure) {
  std::vector<const InterfaceEdge*> lasting;
  std::vector<Rect> standing;
  for (const auto& entry : measure.Entries) {
    if (!entry.Measured) continue;
    if (!entry.Measured->IsPassing)
      lasting.push_back(entry.Edge.Lock().Get());
    else if (const Ref<InterfaceEdge> edge = entry.Edge.Lock(); edge && edge->Stands())
      standing.push_back(entry.Measured->OnScreen);
  }
  if (lasting != measure.Lasting || standing != measure.Standing) ++measure.LastingMoves;
  measure.Lasting = std::move(lasting);
  measure.Standing = std::move(standing);
}

void CollectMeasured(EdgeMeasure& measure) {
  std::vector<MeasuredEdge> edges;
  for (const auto& entry : measure.Entries)
    if (entry.Measured) edges.push_back(*entry.Measured);
  if (!AlikeForPlacing(edges, measure.Edges)) ++measure.Moves;
  measure.Edges = std::move(edges);
  measure.IsCollected = true;
  CountLasting(measure);
}

// The edges as they stand now, measuring again only those under which something changed: when one button moves or
// comes, the others are not walked again.
const std::vector<MeasuredEdge>& ShownEdgeRects() {
  EdgeMeasure& measure = Shown();
  if (!AroundStillHolds(measure)) {
    measure.Screens.clear();
    for (auto& entry : measure.Entries) MeasureEntry(entry, measure.Screens);
    measure.IsCollected = false;
  } else if (measure.Changes != SceneObject::WatchedChanges()) {
    for (auto& entry : measure.Entries) {
      const Ref<InterfaceEdge> edge = entry.Edge.Lock();
      if (edge && edge->Owner()->WatchedVersion() == entry.Version) continue;
      MeasureEntry(entry, measure.Screens);
      measure.IsCollected = false;
    }
  }
  measure.Changes = SceneObject::WatchedChanges();
  if (!measure.IsCollected) CollectMeasured(measure);
  return measure.Edges;
}

}  // namespace

uint64_t InterfaceEdge::LastingChanges() {
  ShownEdgeRects();
  return Shown().LastingMoves;
}

bool InterfaceEdge::HaveMoved() {
  ShownEdgeRects();
  EdgeMeasure& measure = Shown();
  return std::exchange(measure.MovesSeen, measure.Moves) != measure.Moves;
}

uint64_t InterfaceEdge::Moves() {
  ShownEdgeRects();
  return Shown().Moves;
}

Rect InterfaceEdge::FreeArea(const Rect& screen) {
  Vector2 min = screen.Min();
  Vector2 max = screen.Max();
  for (const auto& [side, isPassing, edge] : ShownEdgeRects()) {
    if (isPassing) continue;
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
  const auto& edges = ShownEdgeRects();
  Rect moved = onScreen;
  // One slide returns how far the rectangle moved; what it moved onto, as the next button along a row, takes another.
  const auto slide = [&](bool vertical) {
    float shift = 0;
    for (const auto& [side, isPassing, edge] : edges) {
      if ((side == InterfaceSide::Top || side == InterfaceSide::Bottom) != vertical) continue;
      if (isPassing && passing == PassingEdges::Ignored) continue;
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
    return shift;
  };
  // Down from the top and up from the bottom first, then sideways, and again while a slide lands on another edge.
  constexpr int MAX_ROUNDS = 4;
  for (int round = 0; round < MAX_ROUNDS; ++round) {
    const float vertical = slide(true);
    const float sideways = slide(false);
    if (vertical == 0 && sideways == 0) break;
  }
  return moved.Min() - onScreen.Min();
}

// The nearest free place lies where each coordinate of the shift is either nought or brings a side of a rectangle
// onto a side of the bounds or of an edge's gap: between two such lines, which edges a rectangle meets does not
// change. So only those shifts are tried, a few hundred for a screen's dozen edges.
Vector2 InterfaceEdge::ShiftClearOfEdges(std::span<const Rect> onScreen, const Rect& bounds, float gap) {
  std::vector<Rect> edges;
  for (const auto& [side, isPassing, edge] : ShownEdgeRects())
    if (!isPassing) edges.push_back(Rect::FromMinMax(edge.Min() - Vector2{gap, gap}, edge.Max() + Vector2{gap, gap}));
  std::vector<float> alongX{0};
  std::vector<float> alongY{0};
  for (const Rect& rect : onScreen) {
    alongX.insert(alongX.end(), {bounds.X - rect.X, bounds.Max().X - rect.Max().X});
    alongY.insert(alongY.end(), {bounds.Y - rect.Y, bounds.Max().Y - rect.Max().Y});
    for (const Rect& edge : edges) {
      alongX.insert(alongX.end(), {edge.Max().X - rect.X, edge.X - rect.Max().X});
      alongY.insert(alongY.end(), {edge.Max().Y - rect.Y, edge.Y - rect.Max().Y});
    }
  }
  const auto area = [](const Rect& rect) { return rect.Width * rect.Height; };
  // What is outside the bounds, then what lies under the edges, then how far they move; less than a square pixel is
  // none, as a rectangle placed exactly the gap away is clear.
  const auto cost = [&](Vector2 shift) {
    float outside = 0;
    float covered = 0;
    for (const Rect& rect : onScreen) {
      const Rect moved{rect.X + shift.X, rect.Y + shift.Y, rect.Width, rect.Height};
      outside += area(moved) - area(moved.Intersection(bounds));
      for (const Rect& edge : edges) covered += area(moved.Intersection(edge));
    }
    return std::tuple{outside < 1 ? 0.0f : outside, covered < 1 ? 0.0f : covered, shift.SquaredLength()};
  };
  Vector2 best;
  auto bestCost = cost(best);
  if (std::get<0>(bestCost) == 0 && std::get<1>(bestCost) == 0) return best;
  for (const float x : alongX)
    for (const float y : alongY)
      if (const auto each = cost({x, y}); each < bestCost) {
        best = {x, y};
        bestCost = each;
      }
  return best;
}

float InterfaceEdge::CoveredArea(const Rect& onScreen, PassingEdges passing) {
  float area = 0;
  for (const auto& [side, isPassing, edge] : ShownEdgeRects()) {
    if (isPassing && passing == PassingEdges::Ignored) continue;
    const Rect covered = onScreen.Intersection(edge);
    area += covered.Width * covered.Height;
  }
  return area;
}

float InterfaceEdge::LayoutScale() {
  for (const auto& entry : Shown().Entries)
    if (const Ref<InterfaceEdge> edge = entry.Edge.Lock())
      if (const auto canvas = Canvas::Of(*edge->Owner())) return canvas->RootCanvas()->ScaleFactor();
  return 1;
}

}  // namespace Tidewell
