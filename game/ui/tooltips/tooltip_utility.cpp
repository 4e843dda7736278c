#include "game/ui/tooltips/tooltip_utility.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "base/text/format.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/loop/loop.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/math/vector_utility.h"
#include "game/core/scene/rect_transforms.h"
#include "game/location/camera/camera_utility.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

REGISTER_STORED(TooltipObstacle);

namespace {

// A tooltip and its target, in pixels of the screen.
class TooltipScene {
public:
  // Within `frame` where one is given and lies on the screen, otherwise within the screen.
  TooltipScene(const Ref<RectTransform>& source, const Ref<RectTransform>& target, const Ref<Camera>& camera,
               std::optional<Rect> frame = std::nullopt)
      : _camera(camera),
        _screen(Within(camera->PixelRect(), frame)),
        _source(GetWorldBounds(source).ToScreenBounds(*camera)),
        _target(GetWorldBounds(target).ToScreenBounds(*camera)) {}

  // The tooltip's box on one side of the target, slid into the screen if it `slides`; nothing if it does not fit there.
  std::optional<Rect> OnSide(Vector2 direction, float gap, bool slides) const {
    const Vector2 reach = (_source.Size() + _target.Size()).XY() / 2 + Vector2{gap, gap};
    const Rect box = Rect::Around(_target.Center().XY() + direction * reach, _source.Size().XY());
    const Vector2 minPull = GetClamped(box.Min(), _screen) - box.Min();
    const Vector2 maxPull = GetClamped(box.Max(), _screen) - box.Max();
    const int cornersOutside = (minPull != Vector2{}) + (maxPull != Vector2{});
    if (cornersOutside > (slides ? 1 : 0)) return std::nullopt;
    // Above or below, a slide only goes sideways: pulled up or down, the tooltip would lie over its target.
    if (direction.X == 0 && (minPull + maxPull).Y != 0) return std::nullopt;
    return Rect::Around(box.Center() + minPull + maxPull, box.Size());
  }

  // With `obstacles`, a box that would cover one of them does not fit; with `clearOfInterface`, nor does one that would
  // stand over or against the buttons and counters of the screen, as a bubble would not. What only pushes the box
  // further from the target, on the side that it stands on and by less than the box's own size, as a marker that
  // hangs below a counter beside the target does, moves it there if that is clear and on the screen. Above or below a
  // target, a box that `slides` is also slid sideways off what only pushes it so, as a sticker beside the end of a bar
  // does, as long as it still stands over or under a part of the target: a slot at the screen's edge, under a button
  // there, is then named above it, clear of its counts below. Slid so under the corner of a column and a bar, it may be
  // pushed a little towards the target as well, as long as it does not come over it.
  // A notice that passes counts for as long as it shows, as it does for a bubble: the tooltip is placed again as the
  // notice comes, slides and goes (PlaceAgainOnScreenChanges).
  std::optional<Rect> Clear(Rect placed, Vector2 direction, bool slides, const std::vector<Rect>& obstacles,
                            bool clearOfInterface) const {
    const auto fits = [&](const Rect& box) {
      return std::ranges::none_of(obstacles, [&](const Rect& obstacle) { return box.Overlaps(obstacle); });
    };
    if (!fits(placed)) return std::nullopt;
    if (!clearOfInterface) return placed;
    const float clearance = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
    const auto shiftOf = [&](const Rect& box) { return InterfaceEdge::ClearanceShift(box, {clearance, clearance}); };
    const Vector2 shift = shiftOf(placed);
    if (shift == Vector2{}) return placed;
    const float away = Dot(shift, direction);
    const Vector2 across = shift - direction * away;
    const float ownSize = direction.X != 0 ? placed.Width : placed.Height;
    const Rect moved = Rect::Around(placed.Center() + shift, placed.Size());
    const float left = _target.Center().X - _target.Size().X / 2;
    const float right = _target.Center().X + _target.Size().X / 2;
    const bool pushedAway = across == Vector2{} && away > 0 && away < ownSize;
    const Rect target = Rect::Around(_target.Center().XY(), _target.Size().XY());
    const bool pushedAside =
        slides && direction.X == 0 && away <= 0 && !moved.Overlaps(target) && moved.X < right && left < moved.Max().X;
    if (!pushedAway && !pushedAside) return std::nullopt;
    const auto onScreen = [&](Vector2 corner) { return GetClamped(corner, _screen) == corner; };
    // Moved just the gap off an edge, it may be found a hair's breadth short of it again.
    const Vector2 still = shiftOf(moved);
    if (!onScreen(moved.Min()) || !onScreen(moved.Max()) || !fits(moved) || std::abs(still.X) > 0.5f ||
        std::abs(still.Y) > 0.5f)
      return std::nullopt;
    return moved;
  }

  bool Covers(const Rect& placed) const {
    return placed.Overlaps(Rect::Around(_target.Center().XY(), _target.Size().XY()));
  }

  Vector3 ToWorld(const Rect& placed) const {
    return _camera->ScreenToWorldPoint({placed.Center(), _target.Center().Z});
  }

  // Those that a group has faded out stand in no one's way: a popup that waits its turn, hidden, as the welcome offer
  // behind a level's popup, keeps none of its room.
  std::vector<Rect> Obstacles() const {
    std::vector<Rect> rects;
    for (const auto& obstacle : Scene::FindAll<TooltipObstacle>()) {
      if (std::ranges::any_of(obstacle->Owner()->GetComponentsInParent<CanvasGroup>(),
                              [](const auto& group) { return group->Hides(); }))
        continue;
      const Bounds bounds = GetWorldBounds(obstacle->GetRect()).ToScreenBounds(*_camera);
      rects.push_back(Rect::Around(bounds.Center().XY(), bounds.Size().XY()));
    }
    return rects;
  }

  // `side` is 1 for above the target and -1 for below.
  std::optional<TooltipUtility::Placement> TryHang(float side, Vector2 offset) const {
    const float width = _source.Size().X;
    const float middle = _target.Center().X;
    const float y = _target.Center().Y + side * ((_target.Size().Y + _source.Size().Y) / 2 + offset.Y);
    const auto from = [&](float left, Align alignment) {
      return TooltipUtility::Placement{_camera->ScreenToWorldPoint({left + width / 2, y, _source.Center().Z}),
                                       alignment};
    };
    const auto fits = [&](float left) { return left > _screen.X && left + width < _screen.Max().X; };

    if (middle - offset.X < 0) return from(0, Align::Left);
    if (middle + offset.X > _screen.Max().X) return from(_screen.Max().X - width, Align::Right);
    if (fits(middle - offset.X)) return from(middle - offset.X, Align::Left);
    if (fits(middle + offset.X - width)) return from(middle + offset.X - width, Align::Right);
    if (middle < _source.Center().X) return from(0, Align::Right);
    return std::nullopt;
  }

private:
  static Rect Within(const Rect& screen, const std::optional<Rect>& frame) {
    if (!frame) return screen;
    const Rect both =
        Rect::FromMinMax(Vector2{std::max(screen.X, frame->X), std::max(screen.Y, frame->Y)},
                         Vector2{std::min(screen.Max().X, frame->Max().X), std::min(screen.Max().Y, frame->Max().Y)});
    return both.Width > 0 && both.Height > 0 ? both : screen;
  }

  Ref<Camera> _camera;
  Rect _screen;  // Where the tooltip may stand: the screen, or the popup's frame on it.
  Bounds _source;
  Bounds _target;
};

struct SideToTry {
  Vector2 Direction;
  bool Slides = false;
};

// Above and below are tried once more after the centred sides, slid sideways into the screen as left and right are:
// at a corner between counters, that is the only room beside the target. AutoTopLeftRightBottom slides nothing.
std::vector<SideToTry> SidesToTry(BoundSnapType type) {
  constexpr Vector2 top{0, 1}, bottom{0, -1}, left{-1, 0}, right{1, 0};
  const auto withSlidAboveAndBelow = [](std::vector<SideToTry> sides) {
    for (const SideToTry side : std::vector(sides))
      if (side.Direction.X == 0) sides.push_back({side.Direction, true});
    return sides;
  };
  switch (type) {
    case BoundSnapType::Auto:
      return withSlidAboveAndBelow({{top}, {bottom}, {left, true}, {right, true}});
    case BoundSnapType::AutoTopLeftRightBottom:
      return {{top}, {left}, {right}, {bottom}};
    case BoundSnapType::AutoBottomFirst:
      return withSlidAboveAndBelow({{bottom}, {top}, {left, true}, {right, true}});
    case BoundSnapType::Top:
      return withSlidAboveAndBelow({{top}});
    case BoundSnapType::Bottom:
      return withSlidAboveAndBelow({{bottom}});
    case BoundSnapType::Left:
      return {{left, true}};
    case BoundSnapType::Right:
      return {{right, true}};
  }
  throw Error(Format("Unkhnown tooltip bound snap {0}", EnumName(type)));
}

// The screen's buttons stand under a popup, so a tooltip of something in one has no need to keep clear of them. The
// race view, on a layer of its own over the screen, is a popup so too, and so is a tooltip whose parts name themselves,
// as the goods of the bonus that an offer's gift lists: it opens from a popup, and stands over it as a frame of its
// own.
bool StandsOnPopup(const Ref<RectTransform>& target) {
  if (!Alive(target)) return false;
  const auto layer = target->Owner()->GetComponentInParent<UiLayerContainer>(Inactive::Include);
  if (!layer) return false;
  const UiElementLayer type = layer->LayerType();
  return type == UiElementLayer::Popup || type == UiElementLayer::Regatta || type == UiElementLayer::Tooltip;
}

// The frame of the popup that the target stands in, on the screen, as the popup's own panel spans it.
std::optional<Rect> PopupFrame(const Ref<RectTransform>& target, const Camera& camera) {
  if (!StandsOnPopup(target)) return std::nullopt;
  const auto layer = target->Owner()->GetComponentInParent<UiLayerContainer>(Inactive::Include);
  Ref<SceneObject> popup = target->Owner();
  while (popup->Parent() && popup->Parent() != layer->Owner()) popup = popup->Parent();
  const Ref<RectTransform> rect = popup->GetRect();
  if (!rect) return std::nullopt;
  const Bounds bounds = GetWorldBounds(rect).ToScreenBounds(camera);
  // The panel's drawn edge lies a little inside its box, with its shadow: a tooltip keeps the interface's gap from it.
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
  return Rect::Around(bounds.Center().XY(), bounds.Size().XY() - Vector2{gap, gap} * 2);
}

// Pixels of the screen to one unit of the layout that the tooltip is laid out in: its gaps grow and shrink with it.
float LayoutScaleOf(const Ref<RectTransform>& tooltip) {
  const auto canvas = tooltip ? Canvas::Of(*tooltip->Owner()) : nullptr;
  return canvas ? canvas->RootCanvas()->ScaleFactor() : InterfaceEdge::LayoutScale();
}

}  // namespace

// A side on which the tooltip would stand by the interface or cover a popup's title is taken only when no other fits:
// the titles are given up first, and the interface only when nothing but the bare screen has room. Then the side that
// covers the least of the interface is taken, the first in the order of sides among equals. A popup's tooltip stands
// over the interface that the popup covers, and keeps clear only of the popup's own obstacles. It stands within the
// popup's frame where a side fits there; else beyond the frame on the screen, clear of the frame; else within the frame
// over the least of the popup's obstacles: all that above or below its target before beside it; and across the frame's
// edge only where no side fits within it.
std::optional<Vector3> TooltipUtility::TryGetAlignedWorldPosition(const TooltipParams& parameters) {
  const TooltipScene scene(parameters.SourceRect, parameters.TargetRect, parameters.Camera);
  const bool clearOfInterface = !StandsOnPopup(parameters.TargetRect);
  const float gap = parameters.Offset * LayoutScaleOf(parameters.SourceRect);
  const auto firstThatFits = [&](const std::vector<Rect>& obstacles) -> std::optional<Vector3> {
    for (const SideToTry side : SidesToTry(parameters.BoundSnapType))
      if (const auto box = scene.OnSide(side.Direction, gap, side.Slides))
        if (const auto clear = scene.Clear(*box, side.Direction, side.Slides, obstacles, clearOfInterface))
          return scene.ToWorld(*clear);
    return std::nullopt;
  };
  const std::vector<Rect> obstacles = scene.Obstacles();
  if (const auto frame = PopupFrame(parameters.TargetRect, *parameters.Camera)) {
    const TooltipScene inFrame(parameters.SourceRect, parameters.TargetRect, parameters.Camera, frame);
    // Above or below its target, where its tail points at it, before beside it on any of these ways: beside, in a room
    // much narrower than the screen, it would lie over the controls of its target's row, as the next of a level's
    // rewards, with nothing to tell which of them it explains. Beside only where neither fits in the frame.
    for (const bool beside : {false, true}) {
      std::vector<SideToTry> sides = SidesToTry(parameters.BoundSnapType);
      std::erase_if(sides, [&](const SideToTry& side) { return (side.Direction.X != 0) != beside; });
      // Within the frame, clear of its obstacles; slid into the frame, a box may come over the target.
      for (const SideToTry side : sides)
        if (const auto box = inFrame.OnSide(side.Direction, gap, side.Slides); box && !inFrame.Covers(*box))
          if (const auto clear = inFrame.Clear(*box, side.Direction, side.Slides, obstacles, false))
            return inFrame.ToWorld(*clear);
      // Then beyond the frame on the screen, clear of the popup's obstacles, where the box's middle lies outside the
      // frame: below a button at the popup's foot, as the repair's pay, rather than over the goods that the popup
      // shows. A box that would stand mostly in the frame and only run out over its edge is not taken, unless its
      // target asks for below first: the pier's full hold, whose order's pay stands right above it, is better told
      // of over the frame's foot than over that pay.
      const bool overTheFoot = parameters.BoundSnapType == BoundSnapType::AutoBottomFirst;
      for (const SideToTry side : sides)
        if (const auto box = scene.OnSide(side.Direction, gap, side.Slides);
            box && (!frame->Contains(box->Center()) || (overTheFoot && side.Direction.Y < 0)))
          if (const auto clear = scene.Clear(*box, side.Direction, side.Slides, obstacles, false))
            return scene.ToWorld(*clear);
      // Within the frame the popup's own obstacles are given up before the frame is, on the side that covers the least
      // of them, as the pay of an order rather than the button beside the one it explains, or the top of the goods
      // that a cottage asks, below its rewards, where above them the title leaves no room; never over what it explains.
      std::optional<Rect> least;
      float leastCovered = 0;
      for (const SideToTry side : sides) {
        const auto box = inFrame.OnSide(side.Direction, gap, side.Slides);
        if (!box || inFrame.Covers(*box)) continue;
        float covered = 0;
        for (const Rect& obstacle : obstacles) {
          const Rect over = box->Intersection(obstacle);
          covered += over.Width * over.Height;
        }
        if (!least || covered < leastCovered) std::tie(least, leastCovered) = std::pair(*box, covered);
      }
      if (least) return inFrame.ToWorld(*least);
    }
  }
  if (const auto clear = firstThatFits(obstacles)) return clear;
  if (!obstacles.empty())
    if (const auto overTitle = firstThatFits({})) return overTitle;

  std::optional<Rect> least;
  float leastCovered = 0;
  for (const SideToTry side : SidesToTry(parameters.BoundSnapType))
    if (const auto box = scene.OnSide(side.Direction, gap, side.Slides)) {
      const float covered = InterfaceEdge::CoveredArea(*box);
      if (!least || covered < leastCovered) std::tie(least, leastCovered) = std::pair(*box, covered);
    }
  if (!least) return std::nullopt;
  return scene.ToWorld(*least);
}

std::optional<TooltipUtility::Placement> TooltipUtility::TryGetHorizontalAlignedWorldPosition(
    const Ref<RectTransform>& source, const Ref<RectTransform>& target, const Ref<Camera>& camera, Vector2 offset) {
  return TooltipScene(source, target, camera).TryHang(-1, offset * LayoutScaleOf(source));
}

std::optional<TooltipUtility::Placement> TooltipUtility::TryGetHorizontalTopAlignedWorldPosition(
    const Ref<RectTransform>& source, const Ref<RectTransform>& target, const Ref<Camera>& camera, Vector2 offset) {
  return TooltipScene(source, target, camera).TryHang(1, offset * LayoutScaleOf(source));
}

void PlaceBeside(const Component& tooltip, const Ref<RectTransform>& target, float offset, BoundSnapType side) {
  if (!Alive(target)) return;
  Canvas::ForceUpdateCanvases();  // Its size may follow the contents that it has just been given.
  const auto camera = Canvas::Of(*tooltip.Owner())->RootCanvas()->WorldCamera();
  if (const auto place = TooltipUtility::TryGetAlignedWorldPosition({tooltip.GetRect(), target, camera, offset, side}))
    tooltip.Owner()->SetPosition(*place);
}

void PointTailAt(const Component& tooltip, const Ref<RectTransform>& target, const Ref<SceneObject>& up,
                 const Ref<SceneObject>& down) {
  const Rect box = tooltip.GetRect()->WorldRect();
  const Rect aim = Alive(target) ? target->WorldRect() : Rect{};
  const bool above = Alive(target) && box.Center().Y > aim.Max().Y;
  const bool below = Alive(target) && box.Center().Y < aim.Y;
  if (up) up->SetActive(below);
  if (down) down->SetActive(above);
  const Ref<SceneObject>& tail = above ? down : up;
  if (!(above || below) || !tail || !tail->GetRect()) return;

  // Kept clear of the tooltip's rounded corners.
  constexpr float CornerInset = 14;
  const Ref<RectTransform>& rect = tail->GetRect();
  const Rect own = tooltip.GetRect()->LocalRect();
  const float towards = tooltip.Owner()->InverseTransformPoint({aim.Center().X, aim.Center().Y, 0}).X - own.Center().X;
  const float reach = std::max(0.0f, own.Width / 2 - rect->Size().X / 2 - CornerInset);
  rect->SetAnchoredPosition({std::clamp(towards, -reach, reach), rect->AnchoredPosition().Y});
}

// The screen may change size several times in a frame, and the layout of the interface settles in the frame's layout
// stage, after which the tooltip is placed once; so too when the buttons and counters have come, gone or moved.
Subscription PlaceAgainOnScreenChanges(Action place) {
  struct Placing {
    Action Place;
    uint64_t EdgesPlacedAt = InterfaceEdge::Moves();
    bool Resized = false;
    Subscription Resizes;
  };
  const auto placing = std::make_shared<Placing>(std::move(place));
  placing->Resizes = Screen::OnChanged().Subscribe([weak = std::weak_ptr(placing)] {
    if (const auto held = weak.lock()) held->Resized = true;
  });
  return Loop::On(Stage::Layout).Subscribe([placing] {
    if (!placing->Resized && InterfaceEdge::Moves() == placing->EdgesPlacedAt) return;
    placing->Resized = false;
    placing->Place();
    placing->EdgesPlacedAt = InterfaceEdge::Moves();
  });
}

std::vector<Vector2> GetOnScreenCorners(const Ref<IUiElementHandler>& handler) {
  std::vector<Vector2> corners;
  for (const Vector3 corner : handler->View()->ScreenRect()->WorldCorners())
    corners.push_back(CameraUtility::GetScreenPositionInUi(corner));
  return corners;
}

bool IsOutsideOfScreenBounds(const Ref<IUiElementHandler>& handler) {
  const Rect screen = Rect::FromMinMax({}, Vector2(Screen::Width(), Screen::Height()));
  return !std::ranges::all_of(GetOnScreenCorners(handler), [&](Vector2 corner) { return screen.Contains(corner); });
}

}  // namespace Tidewell
