#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/math/math_utility.h"
#include "game/core/math/vector_utility.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/view.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

// Where an element stands on the screen: at what it follows, slid clear of the buttons and counters and of the other
// bubbles, its tail pointing at its item.

namespace Tidewell {
namespace {

// How near the rounded corner of its bubble a tail may go.
constexpr float TAIL_INSET = 14;

// The bubbles, each listed when it is first placed; a dozen or so stand at once.
struct ClearKeepers final : EngineModule {
  std::vector<Weak<UiElementCore>> Listed;
  int Together = 0;  // The PlacingTogether scopes open now.
  // The scale of the root canvas that the bubbles share, asked once while they are placed together.
  std::optional<float> Scale;
  // Where those that stand where they follow were last placed, each grown by the interface's gap: kept from one pan
  // to the next, so that asking whether any lands on another allocates nothing.
  std::vector<Rect> Standing;
  std::vector<Rect> Staying;      // Where those that stay stand on the screen, as a whole.
  std::vector<Rect> Opened;       // Where those that a tap opened stand.
  std::vector<Vector2> Followed;  // The points that the lasting ones follow.
  void Stop() override {
    Listed.clear();
    Standing.clear();
    Staying.clear();
    Opened.clear();
    Followed.clear();
  }
};

ClearKeepers& Keepers() { return Engine::Module<ClearKeepers>(); }

bool Holds(const Rect& outer, const Rect& inner) {
  constexpr float SLACK = 0.5f;
  return inner.X >= outer.X - SLACK && inner.Y >= outer.Y - SLACK && inner.Max().X <= outer.Max().X + SLACK &&
         inner.Max().Y <= outer.Max().Y + SLACK;
}

Rect Grown(const Rect& rect, float by) { return {rect.X - by, rect.Y - by, rect.Width + 2 * by, rect.Height + 2 * by}; }

// How far a point lies from a rectangle: none when it lies inside.
float DistanceTo(const Rect& rect, Vector2 point) { return (point - GetClamped(point, rect)).Length(); }

// How much of its item, in layout units each way around the point that a tail points at, must show for the bubble to
// read as that item's.
constexpr float SEEN_MARGIN = 16;

// Where the item of the map that `pivot` stands on takes its taps, in world units; none for what is no item.
std::optional<Rect> ItemOnMap(const Ref<IPivot>& pivot) {
  const Ref<SceneObject> root = Alive(pivot) ? pivot->RootGameObject() : nullptr;
  const auto view = Alive(root) ? root->GetComponent<IView>() : nullptr;
  return view ? TapOutline(*view) : std::nullopt;
}

// The same in pixels of the screen.
std::optional<Rect> ItemOnScreen(const std::optional<Rect>& outline) {
  const Ref<Camera> camera = outline ? CameraUtility::WorldCamera() : nullptr;
  if (!camera) return std::nullopt;
  return GetScreenRect(*camera, *outline);
}

// Where a part drawn by an element stands, in the units of `offset`: the part's parent has its pivot at `offset` and
// is drawn `scale` times its size.
Rect PartRect(const SceneObject& part, const RectTransform& rect, Vector2 offset, Vector2 scale) {
  const Vector2 at = offset + part.LocalPosition().XY() * scale;
  const Vector2 partScale = scale * part.LocalScale().XY();
  const Rect drawn = rect.LocalRect();
  const Vector2 low = at + drawn.Min() * partScale;
  const Vector2 high = at + drawn.Max() * partScale;
  return Rect::FromMinMax({std::min(low.X, high.X), std::min(low.Y, high.Y)},
                          {std::max(low.X, high.X), std::max(low.Y, high.Y)});
}

// Of an element that stays where it follows, the parts that it draws, as they stand on the screen in pixels when it
// stands open with its pivot at `at`: the room that it takes.
std::vector<Rect> DrawnParts(const SceneObject& element, Vector2 at, float scale) {
  std::vector<Rect> parts;
  for (const auto& part : element.Children()) {
    const auto rect = part->GetRect();
    if (rect && part->IsActiveSelf() && part->GetComponent<Graphic>())
      parts.push_back(PartRect(*part, *rect, at, {scale, scale}));
  }
  return parts;
}

// Whether a pan of the camera, within its bounds, could bring the item that `pivot` stands on clear of the buttons
// and counters, or the point itself for what is no item.
bool PanCanShow(const Ref<IPivot>& pivot, std::optional<Rect> itemOnMap) {
  const auto cameras = Session::Service::TryGet<ICameraService>();
  const auto container = cameras ? cameras->Container() : nullptr;
  const auto controller = container ? container->GetCameraController() : nullptr;
  if (!controller) return false;
  if (!itemOnMap) itemOnMap = ItemOnMap(pivot);
  if (!itemOnMap && Alive(pivot)) itemOnMap = Rect::Around(pivot->WorldPosition().XY(), {});
  return itemOnMap && controller->CanShowClearOfInterface(*itemOnMap);
}

// Whether the square of `margin` pixels each way around a point lies inside `inside` and clear of the buttons and
// counters that stay: the player sees what stands there. What only passes over the map, as a storage card, hides it
// only for a moment.
bool InSight(Vector2 point, const Rect& inside, float margin) {
  const Rect around = Rect::Around(point, {2 * margin, 2 * margin});
  return Holds(inside, around) && InterfaceEdge::CoveredArea(around, PassingEdges::Ignored) == 0;
}

// The points of `item` in sight, at least `margin` pixels inside it, nearest `point` first: where a bubble whose own
// point lies under the buttons or off the screen can still point at its item. None while too little of the item shows.
std::vector<Vector2> SeenPointsOf(const Rect& item, Vector2 point, const Rect& inside, float margin) {
  const Rect within = Rect::FromMinMax(item.Min() + Vector2{margin, margin}, item.Max() - Vector2{margin, margin})
                          .Intersection(Rect::FromMinMax(inside.Min() + Vector2{margin, margin},
                                                         inside.Max() - Vector2{margin, margin}));
  std::vector<Vector2> seen;
  if (within.Width <= 0 || within.Height <= 0) return seen;
  const auto consider = [&](Vector2 candidate) {
    if (InSight(candidate, inside, margin)) seen.push_back(candidate);
  };
  consider(GetClamped(point, within));
  constexpr int STEPS = 8;
  for (int column = 0; column <= STEPS; ++column)
    for (int row = 0; row <= STEPS; ++row)
      consider(within.Min() + Vector2{within.Width * static_cast<float>(column) / STEPS,
                                      within.Height * static_cast<float>(row) / STEPS});
  std::ranges::sort(seen, {}, [&](Vector2 candidate) { return (candidate - point).SquaredLength(); });
  return seen;
}

}  // namespace

UiElementCore::PlacingTogether::PlacingTogether() {
  if (Keepers().Together++ == 0) Keepers().Scale.reset();
}

UiElementCore::PlacingTogether::~PlacingTogether() {
  if (--Keepers().Together == 0) PlaceClearOfEachOther();
}

void UiElementCore::UpdatePosition(const Ref<ICameraService>& cameraService) {
  _placeAnew = false;
  if (StandsBesidePivot()) return;
  const auto model = BaseModel();
  const Ref<IPivot> pivot = model->TryGetPivot ? model->TryGetPivot() : model->Pivot();
  if (const auto onScreen = UpdatePosition(*Owner(), pivot, cameraService, model->PivotOffset))
    KeepClearOfInterface(*onScreen);
}

// Only a bubble and what keeps clear of the interface are placed where the others let them: what follows no point of
// the map, or another element, is always placed again. Of one that stays where it follows, the parts may hang out of
// its frame, as the lowest loaf of a factory's ring does: it counts with its size all around it. The elements module
// asks while the elements are placed together, the bubbles' canvas being asked once for all.
bool UiElementCore::StandsOffScreen() const {
  if (!_isListed || _placeAnew) return false;
  const Rect screen = Screen::Area();
  if (_keepsClearOfInterface) return !_onScreen.Overlaps(screen);
  const auto rect = GetRect();
  if (!rect) return false;
  ClearKeepers& keepers = Keepers();
  if (!keepers.Scale || keepers.Together == 0) {
    const auto canvas = Canvas::Of(*Owner());
    if (!canvas) return false;
    keepers.Scale = canvas->RootCanvas()->ScaleFactor();
  }
  const float scale = *keepers.Scale;
  const Rect local = rect->LocalRect();
  const Vector2 at = _anchorOnScreen + _shift;
  return !Rect::FromMinMax(at + (local.Min() - local.Size()) * scale, at + (local.Max() + local.Size()) * scale)
              .Overlaps(screen);
}

Vector3 UiElementCore::Shifted() const {
  const auto canvas = _keepsClearOfInterface || _shift == Vector2{} ? nullptr : Canvas::Of(*Owner());
  if (!canvas) return {};
  const auto root = canvas->RootCanvas();
  return root->ScreenToWorld(_anchorOnScreen + _shift) - root->ScreenToWorld(_anchorOnScreen);
}

// The element is measured as it stands when open, whatever scale its showing has reached. While a part of it would
// show, it is placed as if what it follows stood no further than the screen's edge, wholly on the screen and clear of
// the interface; once all of it would be off the screen, it goes as it is. One that had to move then keeps clear of the
// other elements shown, at once or, while they are placed together, once all of them stand.
void UiElementCore::KeepClearOfInterface(Vector2 anchor) {
  // A bubble that stays where it follows, as a factory's open panel, is kept clear of by those that move. Of a town's
  // many such, only those on the screen count, which the point they follow tells without asking where they stand.
  if (!_isListed && (_keepsClearOfInterface || _rootType == UiElementRootType::Bubble)) {
    _isListed = true;
    Keepers().Listed.emplace_back(this);
  }
  _anchorOnScreen = anchor;
  _keptPlace = false;
  if (!_keepsClearOfInterface) {
    if (_isListed) KeepPartsClearOfInterface();
    return;
  }
  const auto rect = GetRect();
  const auto canvas = Canvas::Of(*Owner());
  if (!rect || !canvas) return;
  const auto root = canvas->RootCanvas();
  const float scale = root->ScaleFactor();
  const Rect local = TakenRect(*rect);
  const auto around = [&](Vector2 point) {
    return Rect::FromMinMax(point + local.Min() * scale, point + local.Max() * scale);
  };
  const Rect screen = Screen::Area();
  // The player works in it, a finger going back to a slot where it saw it: what comes or goes beside it later, a
  // storage card or another bubble, moves it no more, and keeps off it instead. A pan or a new size of the screen
  // places it anew.
  if (IsHoldingPlace() && (*_heldAnchor - anchor).Length() < 0.5f && _heldScreen == screen.Size() &&
      _heldEdges == InterfaceEdge::LastingChanges()) {
    _keptPlace = true;
    _onScreen = around(anchor + _shift);
    PlaceAt(_shift, *root);
    return;
  }
  const Vector2 gap = Vector2{InterfaceEdge::CLEARANCE_GAP, InterfaceEdge::CLEARANCE_GAP} * scale;
  // The screen's edge stops it the interface's gap away, as the buttons and counters do.
  const Rect inside{screen.X + gap.X, screen.Y + gap.Y, std::max(0.0f, screen.Width - 2 * gap.X),
                    std::max(0.0f, screen.Height - 2 * gap.Y)};
  // With the room that a hint arrow over it takes, `above` pixels, the way it goes from the point `from` of the screen,
  // which is where it follows or stands in for that.
  const auto slide = [&](Vector2 from, float above) {
    const auto held = [&](const Rect& body) { return Rect{body.X, body.Y, body.Width, body.Height + above}; };
    const Rect atEdge = held(around(from));
    const Vector2 intoScreen{std::max(0.0f, inside.X - atEdge.X) - std::max(0.0f, atEdge.Max().X - inside.Max().X),
                             std::max(0.0f, inside.Y - atEdge.Y) - std::max(0.0f, atEdge.Max().Y - inside.Max().Y)};
    const Rect placed = held(around(from + intoScreen));
    return from + intoScreen - anchor + InterfaceEdge::ClearanceShift(placed, gap);
  };
  // A lasting bubble with a tail slides off the interface only as far as its tail still ties it to its item: one slid
  // further would stand over another item with nothing to tie it to its own. While its item lies that deep under the
  // buttons, or lies under them with nothing of it in sight, it waits out of sight where it follows, where a pan can
  // bring the item clear, and shows again once one does: standing by a button with its tail aimed under it, it would
  // read as the button's. An item that no pan brings clear, as one in a corner of the map, keeps its bubble in sight,
  // slid as far as it must. One that a tap opened always shows: the player has just tapped its item, and the camera
  // brings it into view.
  const bool lasting = Alive(_tail) && !_isOpenedByTap;
  const auto beyondReach = [&](Vector2 from, Vector2 shift) {
    return lasting && DistanceTo(around(anchor + shift), from) > MAX_SLIDE_REACH * scale + 0.5f;
  };
  // Where keeping the arrow clear as well would take it beyond its tail's reach, or over the point it follows, as at
  // the map's top edge, where it would hide its own item and leave none of it to tap, the bubble alone is kept clear:
  // the arrow then stands beside it.
  const auto placing = [&](Vector2 from) {
    const Vector2 shift = slide(from, _roomAbove * scale);
    return _roomAbove > 0 && (beyondReach(from, shift) || around(anchor + shift).Contains(from)) ? slide(from, 0)
                                                                                                 : shift;
  };
  // It points at a part of its item that the player sees: the point it follows, or, where that lies under the buttons
  // and counters or off the screen, or where the bubble would have to slide beyond its tail's reach from it, the part
  // of the item clear of them nearest that point from which it stands within reach. Standing by a button with its
  // tail aimed under it, it would read as the button's. Of those parts, one that the bubble, slid clear, leaves in
  // sight for its tail to point at comes first. Where none shows, and for one that is not lasting, it keeps to the
  // screen as if what it follows stood no further than the edge.
  const bool near = around(anchor).Overlaps(screen);
  const Vector2 onEdge = GetClamped(anchor, screen);
  Vector2 from = onEdge;
  const bool anchorSeen = lasting && near && InSight(anchor, inside, gap.X);
  // The way it goes from where it stands in for what it follows, worked out once.
  std::optional<Vector2> placed;
  if (anchorSeen) placed = placing(anchor);
  const Ref<IPivot> pivot = BaseModel()->TryGetPivot ? BaseModel()->TryGetPivot() : BaseModel()->Pivot();
  std::optional<Rect> itemOnMap;
  bool unseen = false;  // What of the item lies on the screen lies under the buttons and counters.
  if (lasting && near && (!anchorSeen || beyondReach(anchor, *placed))) {
    itemOnMap = ItemOnMap(pivot);
    if (const auto item = ItemOnScreen(itemOnMap); item && item->Overlaps(screen)) {
      std::optional<std::pair<Vector2, Vector2>> covered;  // The part and the way from it.
      std::optional<std::pair<Vector2, Vector2>> clear;
      // The nearest few are tried: those further off stand as far from the point the bubble follows.
      constexpr size_t MAX_TRIED = 16;
      const std::vector<Vector2> seen = SeenPointsOf(*item, anchor, inside, SEEN_MARGIN * scale);
      unseen = !anchorSeen && seen.empty() &&
               InterfaceEdge::CoveredArea(item->Intersection(screen), PassingEdges::Ignored) > 0;
      for (const Vector2 point : std::span(seen).first(std::min(seen.size(), MAX_TRIED))) {
        const Vector2 shift = placing(point);
        if (beyondReach(point, shift)) continue;
        if (!around(anchor + shift).Contains(point)) {
          clear = {point, shift};
          break;
        }
        if (!covered) covered = {point, shift};
      }
      if (const auto& found = clear ? clear : covered) {
        from = found->first;
        placed = found->second;
      }
    }
  }
  _aim = from != onEdge ? from - anchor : Vector2{};
  Vector2 shift = !near ? Vector2{} : placed ? *placed : placing(from);
  const bool waits = (unseen || (near && beyondReach(from, shift))) && PanCanShow(pivot, itemOnMap);
  if (waits) shift = {};
  WaitOutOfSight(waits);
  _slide = _shift = shift;
  _onScreen = around(anchor + shift);
  const ClearKeepers& keepers = Keepers();
  PlaceAt(shift, *root);
  if (_holdsPlace && _isVisible) {
    _heldAnchor = anchor;
    _heldScreen = screen.Size();
    _heldEdges = InterfaceEdge::LastingChanges();
  }
  if (shift == Vector2{} || keepers.Together > 0 || !_onScreen.Overlaps(screen) || _isOutOfReach) return;
  std::vector<Rect> others;
  for (const Standing& other : StandingOnScreen())
    if (keepers.Listed[other.Index].Lock().Get() != this) others.push_back(other.OnScreen);
  SlideClearOf(others);
}

// Its parts go together, so that the factory under its ring of goods still shows between them as it does where nothing
// is in the way. Off the screen, where the buttons do not reach, they may stand as far as they stand there, but no
// further. Of a town's many, only those near the screen are measured part by part, their parts hanging out of their
// frames at most their size.
void UiElementCore::KeepPartsClearOfInterface() {
  const auto rect = GetRect();
  const auto canvas = Canvas::Of(*Owner());
  if (!rect || !canvas) return;
  const auto root = canvas->RootCanvas();
  const float scale = root->ScaleFactor();
  const Rect screen = Screen::Area();
  const Rect local = rect->LocalRect();
  const bool near = Rect::FromMinMax(_anchorOnScreen + (local.Min() - local.Size()) * scale,
                                     _anchorOnScreen + (local.Max() + local.Size()) * scale)
                        .Overlaps(screen);
  const std::vector<Rect> parts =
      near && !_standsFramed ? DrawnParts(*Owner(), _anchorOnScreen, scale) : std::vector<Rect>{};
  Rect whole = parts.empty() ? Rect{} : parts.front();
  for (const Rect& part : parts) whole = whole.Union(part);
  Vector2 shift;
  bool waits = false;
  if (!parts.empty() && whole.Overlaps(screen)) {
    const float gap = InterfaceEdge::CLEARANCE_GAP * scale;
    const Rect inside{screen.X + gap, screen.Y + gap, std::max(0.0f, screen.Width - 2 * gap),
                      std::max(0.0f, screen.Height - 2 * gap)};
    shift = InterfaceEdge::ShiftClearOfEdges(parts, inside.Union(whole), gap);
    const bool covers = std::ranges::any_of(parts, [&](const Rect& part) {
      return InterfaceEdge::CoveredArea({part.X + shift.X, part.Y + shift.Y, part.Width, part.Height},
                                        PassingEdges::Ignored) > 0;
    });
    const Rect moved{whole.X + shift.X, whole.Y + shift.Y, whole.Width, whole.Height};
    const bool beyondReach = DistanceTo(moved, _anchorOnScreen) > MAX_SLIDE_REACH * scale + 0.5f;
    const Ref<IPivot> pivot = BaseModel()->TryGetPivot ? BaseModel()->TryGetPivot() : BaseModel()->Pivot();
    waits = (covers || beyondReach) && PanCanShow(pivot, std::nullopt);
    if (waits) shift = {};
  }
  WaitOutOfSight(waits);
  _shift = shift;
  PlaceAt(shift, *root);
}

// Its own parts and those of its body, where a bubble's template puts what it shows. A text that rises from the map
// keeps to its box, which holds the whole of its rise.
Rect UiElementCore::TakenRect(const RectTransform& rect) const {
  Rect taken = rect.LocalRect();
  if (_rootType != UiElementRootType::Bubble) return taken;
  const auto take = [&](this const auto& self, const SceneObject& parent, Vector2 offset, Vector2 scale,
                        int depth) -> void {
    for (const auto& part : parent.Children()) {
      if (part == _tail || !part->IsActiveSelf()) continue;
      const auto partRect = part->GetRect();
      if (!partRect) continue;
      if (part->GetComponent<Graphic>()) taken = taken.Union(PartRect(*part, *partRect, offset, scale));
      if (depth > 0)
        self(*part, offset + part->LocalPosition().XY() * scale, scale * part->LocalScale().XY(), depth - 1);
    }
  };
  take(*Owner(), {}, {1, 1}, 1);
  return taken;
}

void UiElementCore::HoldRoomAbove(float units) {
  if (_roomAbove == units) return;
  _roomAbove = units;
  _placeAnew = true;
  if (const auto ui = Session::Service::TryGet<IUiService>()) ui->ElementsModule()->UpdateElementsAfterChange();
}

void UiElementCore::WaitOutOfSight(bool isWaiting) {
  if (isWaiting == _isOutOfReach) return;
  _isOutOfReach = isWaiting;
  if (_isVisible) SetAlpha(isWaiting ? 0 : 1);
  UpdateInteractable();
}

void UiElementCore::PlaceAt(Vector2 shift, const Canvas& root) {
  PlaceTail((_aim - shift) / root.ScaleFactor());
  if (shift == Vector2{}) return;
  const Vector3 moved = root.ScreenToWorld(_anchorOnScreen + shift);
  Owner()->SetPosition({moved.XY(), Owner()->Position().Z});
}

// The tail is hung from its root, whatever way its template drew it, and reaches from there to its tip. It hangs from
// the side of the body that faces the point followed, as near over that point as the body's rounded corners let it, so
// that a bubble slid aside or below its item still points at its own item and never reaches across its own picture.
// Off its template's side it passes behind the body, which hides its root. Beyond its longest it only points the way.
void UiElementCore::PlaceTail(Vector2 followed) {
  const auto tail = Alive(_tail) ? _tail->GetRect() : nullptr;
  const auto bubble = GetRect();
  if (!tail || !bubble) return;
  if (_tailOrder < 0) _body = Owner()->Find("Body");
  const Rect outer = bubble->LocalRect();
  const auto bodyRect = Alive(_body) ? _body->GetRect() : nullptr;
  const Rect box = !bodyRect
                       ? outer
                       : Rect::FromMinMax(outer.Min() + outer.Size() * bodyRect->AnchorMin() + bodyRect->OffsetMin(),
                                          outer.Min() + outer.Size() * bodyRect->AnchorMax() + bodyRect->OffsetMax());
  // A pan mostly leaves it where it stood over its item: it is placed again only when that point or its body moved.
  if (_tailOrder >= 0 && followed == _tailFollowed && box == _tailBox) return;
  _tailFollowed = followed;
  _tailBox = box;
  const Vector2 anchor = outer.Min() + outer.Size() * tail->AnchorMin();
  if (_tailOrder < 0) {
    // Its root is the end away from its tip, which its template draws at its foot, or at its top when turned over.
    _tailLength = tail->LocalRect().Height;
    const float turned = _tail->LocalScale().Y < 0 ? -1.0f : 1.0f;
    const Vector2 at = tail->AnchoredPosition() + anchor;
    const float rootY = at.Y + turned * (1 - tail->Pivot().Y) * _tailLength;
    _tailSide = {0, -turned};
    _tailDepth = std::clamp(turned > 0 ? rootY - box.Y : box.Max().Y - rootY, 0.0f, _tailLength / 2);
    _tailOrder = _tail->SiblingIndex();
    tail->SetPivot({0.5f, 1});
    _tail->SetLocalScale({1, 1, 1});
  }
  const float width = tail->LocalRect().Width;
  const auto along = [&](float at, float low, float high) {
    const float room = (high - low) / 2 - width / 2 - TAIL_INSET;
    return room <= 0 ? (low + high) / 2 : std::clamp(at, low + width / 2 + TAIL_INSET, high - width / 2 - TAIL_INSET);
  };
  // The side that faces it: below or above the body first, as a bubble mostly stands over or under its item. One
  // pushed over the point it follows has no way to point, and shows no tail.
  const bool covers = box.Contains(followed);
  if (_tail->IsActiveSelf() == covers) _tail->SetActive(!covers);
  if (covers) return;
  const Vector2 side = followed.Y < box.Y         ? Vector2{0, -1}
                       : followed.Y > box.Max().Y ? Vector2{0, 1}
                       : followed.X < box.X       ? Vector2{-1, 0}
                                                  : Vector2{1, 0};
  const Vector2 root = side.X < 0   ? Vector2{box.X + _tailDepth, along(followed.Y, box.Y, box.Max().Y)}
                       : side.X > 0 ? Vector2{box.Max().X - _tailDepth, along(followed.Y, box.Y, box.Max().Y)}
                       : side.Y < 0 ? Vector2{along(followed.X, box.X, box.Max().X), box.Y + _tailDepth}
                                    : Vector2{along(followed.X, box.X, box.Max().X), box.Max().Y - _tailDepth};
  tail->SetAnchoredPosition(root - anchor);
  const Vector2 reach = followed - root;
  const float length = std::clamp(reach.Length(), _tailLength, std::max(_tailLength, MAX_TAIL_LENGTH));
  tail->SetSize({width, length});
  // Standing over its item, the point just off its template's side, it hangs straight as its template draws it.
  const bool points =
      reach.Length() > 1 && (side != _tailSide || std::abs(reach.X) > 1 || reach.Length() > _tailLength);
  const Vector2 way = points ? reach : side * _tailLength;
  _tail->SetLocalEulerAngles({0, 0, ToDegrees(std::atan2(way.X, -way.Y))});
  if (const int order = side == _tailSide ? _tailOrder : 0; _tail->SiblingIndex() != order)
    _tail->SetSiblingIndex(order);
}

// Each way it goes on past the elements it lands on, and past the interface where that sends it further the same way or
// aside, a few times at most; a way on which the interface sends it back, or that leaves the screen, is not taken.
// Besides one that slid off the interface, this places one that stands where it follows and lands on another.
void UiElementCore::SlideClearOf(const std::vector<Rect>& bubbles) {
  const auto canvas = Canvas::Of(*Owner());
  const bool lasting = Alive(_tail) && !OpensByTap();
  if (!canvas || (bubbles.empty() && !lasting)) return;
  const auto root = canvas->RootCanvas();
  const float gap = InterfaceEdge::CLEARANCE_GAP * root->ScaleFactor();
  // A lasting one keeps off the items whose bubbles the player has open as well: standing over the coop that the
  // player works in, its tail turned away to its own item, it would read as the coop's.
  std::vector<Rect> others = bubbles;
  const size_t itemsFrom = others.size();
  const auto pivotOf = [](const UiElementCore& element) {
    const auto model = element.BaseModel();
    return model->TryGetPivot ? model->TryGetPivot() : model->Pivot();
  };
  const Ref<IPivot> ownPivot = pivotOf(*this);
  const Ref<SceneObject> ownItem = Alive(ownPivot) ? ownPivot->RootGameObject() : nullptr;
  if (lasting)
    for (const auto& weak : Keepers().Listed) {
      const Ref<UiElementCore> opened = weak.Lock();
      if (!opened || opened.Get() == this || !opened->_isOpenedByTap || !opened->_isVisible) continue;
      const Ref<IPivot> pivot = pivotOf(*opened);
      if (Alive(pivot) && pivot->RootGameObject() == ownItem) continue;
      if (const auto item = ItemOnScreen(ItemOnMap(pivot))) others.push_back(*item);
    }
  const bool opened = others.size() > itemsFrom;
  // And, where a way within its tail's longest leaves them clear too, off the other items that the player may tap:
  // over the chest beside the tuft whose cost it shows, it would hide the chest and take its tap. Further off, or with
  // no such way, it stands as it would without them.
  const size_t tappedFrom = others.size();
  if (lasting)
    for (const Rect& item : TappedItemsNear()) others.push_back(item);
  // One placed just the gap away is clear of it.
  const auto landsOn = [&](const Rect& rect, const Rect& other) { return Grown(rect, gap - 0.5f).Overlaps(other); };
  if (std::ranges::none_of(others, [&](const Rect& other) { return landsOn(_onScreen, other); })) return;

  const Rect screen = Screen::Area();
  // A lasting one goes, where it can, no further from the part of its item that it points at than it may slide off the
  // interface: a longer way clear is taken only where no shorter one is.
  const Vector2 aimed = _anchorOnScreen + _aim;
  const float reach = MAX_SLIDE_REACH * root->ScaleFactor() + 0.5f;
  std::optional<Vector2> best;
  std::optional<Vector2> beyond;  // The shortest way clear that takes a lasting one beyond its reach.
  const auto findWays = [&](std::span<const Rect> keptOff, float within) {
    best.reset();
    beyond.reset();
    for (const Vector2 way : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
      // One that stands where it follows does not go down over its own item, its tail turned up into it.
      if (_slide == Vector2{} && way.Y < 0) continue;
      Rect moved = _onScreen;
      bool isClear = false;
      constexpr int MAX_ROUNDS = 6;
      for (int round = 0; round < MAX_ROUNDS && !isClear; ++round) {
        float push = 0;
        for (const Rect& other : keptOff) {
          if (!landsOn(moved, other)) continue;
          const float needed = way.X > 0   ? other.Max().X + gap - moved.X
                               : way.X < 0 ? moved.Max().X - other.X + gap
                               : way.Y > 0 ? other.Max().Y + gap - moved.Y
                                           : moved.Max().Y - other.Y + gap;
          push = std::max(push, needed);
        }
        moved.X += way.X * push;
        moved.Y += way.Y * push;
        const Vector2 edges = InterfaceEdge::ClearanceShift(moved, {gap, gap});
        if (Dot(edges, way) < -0.5f) break;
        moved.X += edges.X;
        moved.Y += edges.Y;
        isClear = push == 0 && edges == Vector2{};
      }
      if (!isClear || !Holds(screen, moved)) continue;
      const Vector2 further = moved.Min() - _onScreen.Min();
      std::optional<Vector2>& kept = lasting && DistanceTo(moved, aimed) > within ? beyond : best;
      if (!kept || further.SquaredLength() < kept->SquaredLength()) kept = further;
    }
  };
  const std::span<const Rect> keptOff = std::span(others).first(tappedFrom);
  if (others.size() > tappedFrom) {
    findWays(others, MAX_TAIL_LENGTH * root->ScaleFactor() + 0.5f);
    if (!best && std::ranges::none_of(keptOff, [&](const Rect& other) { return landsOn(_onScreen, other); })) return;
  }
  if (!best) findWays(keptOff, reach);
  // While the player has a bubble open, a lasting one that no way keeps within its reach, or clear of the item opened,
  // waits out of sight until that one closes: far from its own item, over the next one, it would read as that one's.
  if (!best && !opened) best = beyond;
  if (!best) {
    if (opened) WaitOutOfSight(true);
    return;
  }
  if (*best == Vector2{}) return;
  _onScreen = {_onScreen.X + best->X, _onScreen.Y + best->Y, _onScreen.Width, _onScreen.Height};
  _shift += *best;
  PlaceAt(_shift, *root);
}

// They are found where the map's taps find them, by their colliders: a look over all of those, made again only as the
// stretch of the map that it may reach, slid off the interface and on from there, changes, as a zoom does and a pan or
// a slide does not. Items faded out, as those under an island's clouds, are passed over.
std::vector<Rect> UiElementCore::TappedItemsNear(std::optional<Rect> within) {
  std::vector<Rect> items;
  const auto canvas = Canvas::Of(*Owner());
  const Ref<Camera> camera = canvas ? CameraUtility::WorldCamera() : nullptr;
  if (!camera) return items;
  const float reach = MAX_SLIDE_REACH * canvas->RootCanvas()->ScaleFactor();
  if (!within) within = Grown(_onScreen, reach);
  const Rect mayReach =
      Grown({_onScreen.X - _shift.X, _onScreen.Y - _shift.Y, _onScreen.Width, _onScreen.Height}, 2 * reach);
  const Vector2 low = camera->ScreenToWorldPoint({mayReach.Min(), 0}).XY();
  const Vector2 high = camera->ScreenToWorldPoint({mayReach.Max(), 0}).XY();
  const Rect stretch = Rect::FromMinMax({std::min(low.X, high.X), std::min(low.Y, high.Y)},
                                        {std::max(low.X, high.X), std::max(low.Y, high.Y)});
  // Half a pixel.
  const float slack = 0.5f * stretch.Width / std::max(mayReach.Width, 1.0f);
  const auto same = [&](const Rect& one) {
    return (one.Min() - stretch.Min()).Length() < slack && (one.Max() - stretch.Max()).Length() < slack;
  };
  if (!_tappedNearIn || !same(*_tappedNearIn)) {
    _tappedNearIn = stretch;
    _tappedNear.clear();
    const Ref<IPivot> pivot = BaseModel()->TryGetPivot ? BaseModel()->TryGetPivot() : BaseModel()->Pivot();
    const Ref<SceneObject> own = Alive(pivot) ? pivot->RootGameObject() : nullptr;
    for (const auto& collider : Physics2D::OverlapBounds(stretch)) {
      const auto view = collider->Owner()->GetComponentInParent<IView>();
      const Ref<SceneObject> item = view ? view->GameObject() : nullptr;
      if (!Alive(item) || item == own ||
          std::ranges::any_of(_tappedNear, [&](const Weak<SceneObject>& near) { return near.Lock() == item; }))
        continue;
      _tappedNear.emplace_back(item);
    }
  }
  // Measured on the map, where most lie apart from it, and only those that meet it on the screen.
  const Vector2 from = camera->ScreenToWorldPoint({within->Min(), 0}).XY();
  const Vector2 to = camera->ScreenToWorldPoint({within->Max(), 0}).XY();
  const Rect onMap = Rect::FromMinMax({std::min(from.X, to.X), std::min(from.Y, to.Y)},
                                      {std::max(from.X, to.X), std::max(from.Y, to.Y)});
  for (const auto& near : _tappedNear) {
    const Ref<SceneObject> item = near.Lock();
    const auto view = Alive(item) ? item->GetComponent<IView>() : nullptr;
    if (!view || view->VisibleAlpha() <= 0) continue;
    if (const auto outline = TapOutline(*view); outline && outline->Overlaps(onMap))
      items.push_back(GetScreenRect(*camera, *outline));
  }
  return items;
}

bool UiElementCore::LandsOnTappedItem() {
  const auto canvas = Canvas::Of(*Owner());
  return canvas &&
         !TappedItemsNear(Grown(_onScreen, InterfaceEdge::CLEARANCE_GAP * canvas->RootCanvas()->ScaleFactor() - 0.5f))
              .empty();
}

// Only what stands on the screen counts: of a town's many bubbles, most are away from the view.
std::vector<UiElementCore::Standing> UiElementCore::StandingOnScreen(bool onlyStaying) {
  std::vector<Standing> standing;
  const Rect screen = Screen::Area();
  // The bubbles share their root canvas: its picture of the screen is worked out once, and one that stays on another
  // is passed over.
  Ref<Canvas> root;
  Affine toScreen;
  float scale = 1;
  const auto& listed = Keepers().Listed;
  for (size_t index = 0; index < listed.size(); ++index) {
    const Ref<UiElementCore> element = listed[index].Lock();
    if (!element || !element->_isVisible || element->_isOutOfReach) continue;
    if (element->_keepsClearOfInterface) {
      // One that holds its place stays, as a factory's panel does, for those that come up by themselves.
      if (onlyStaying && !element->IsHoldingPlace()) continue;
      if (element->_onScreen.Overlaps(screen) && element->Owner()->IsActiveInHierarchy())
        standing.push_back({index, element->_onScreen, !element->_keptPlace && element->_slide != Vector2{}});
      continue;
    }
    // Of one that stays, the parts it draws: a factory's panel is its strip of products and its queue, with the
    // factory showing between them. Whether it stands on the screen at all is asked first, from where it stands.
    const auto rect = element->GetRect();
    if (!rect) continue;
    if (!root) {
      const auto canvas = Canvas::Of(*element->Owner());
      if (!canvas) continue;
      root = canvas->RootCanvas();
      toScreen = root->WorldToScreenTransform();
      scale = root->ScaleFactor();
    }
    const Vector2 at = element->_anchorOnScreen + element->_shift;
    const Rect local = rect->LocalRect();
    if (!Rect::FromMinMax(at + local.Min() * scale, at + local.Max() * scale).Overlaps(screen) ||
        !element->Owner()->IsActiveInHierarchy())
      continue;
    const auto canvas = Canvas::Of(*element->Owner());
    if (!canvas || canvas->RootCanvas() != root) continue;
    for (const auto& part : element->Owner()->Children()) {
      const auto partRect = part->GetRect();
      if (!partRect || !part->IsActiveSelf() || !part->GetComponent<Graphic>()) continue;
      const Affine& pose = part->LocalToWorld();
      const Rect drawn = partRect->LocalRect();
      standing.push_back(
          {index,
           Rect::FromMinMax(toScreen.ApplyToPoint(pose.ApplyToPoint({drawn.X, drawn.Y, 0})).XY(),
                            toScreen.ApplyToPoint(pose.ApplyToPoint({drawn.Max().X, drawn.Max().Y, 0})).XY()),
           false});
    }
  }
  return standing;
}

std::vector<Rect> UiElementCore::StayingOnScreen() {
  std::vector<Rect> staying;
  for (const Standing& one : StandingOnScreen(true)) staying.push_back(one.OnScreen);
  return staying;
}

// The others but those that stand aside and are placed after the one listed at `index`.
std::vector<Rect> UiElementCore::Besides(const std::vector<Standing>& standing, size_t index) {
  std::vector<Rect> others;
  for (const Standing& other : standing)
    if (other.Index != index && !(other.IsAside && other.Index > index)) others.push_back(other.OnScreen);
  return others;
}

// In the order they were listed: first each that stands where it follows and lands on another, clear of those that stay
// and of the others that stand where they follow listed before it; then each that stood aside, clear of all of them and
// of those placed before it. Whether any has to move is asked first from where they were last placed, at every pan, so
// that a view in which each stands clear costs no more than a look at their boxes.
void UiElementCore::PlaceClearOfEachOther() {
  auto& listed = Keepers().Listed;
  std::erase_if(listed, [](const Weak<UiElementCore>& element) { return !element; });
  const Rect screen = Screen::Area();
  // One that shows without a tap and points at its item, as a video offer's or a ruin's, may stand only where it still
  // reads as its item's. What the player has opened, and what a factory holds over its roof, hide the items under them.
  const auto isLasting = [](const UiElementCore& element) {
    return element._keepsClearOfInterface && Alive(element._tail) && !element._isOpenedByTap;
  };
  const auto hidesItemsUnder = [](const UiElementCore& element) {
    return !element._keepsClearOfInterface || element._isOpenedByTap || element._keptPlace;
  };
  const auto standsAside = [&](const Weak<UiElementCore>& weak) {
    const Ref<UiElementCore> element = weak.Lock();
    return element && element->_isVisible && !element->_isOutOfReach && !element->_keptPlace &&
           element->_slide != Vector2{} && element->_onScreen.Overlaps(screen);
  };
  // Without one aside, the boxes of those that stand where they follow are looked at, against each other and against
  // those that stay, in one pass over the list.
  const auto anyLandsOnAnother = [&] {
    ClearKeepers& keepers = Keepers();
    std::vector<Rect>& standing = keepers.Standing;
    std::vector<Rect>& staying = keepers.Staying;
    std::vector<Rect>& opened = keepers.Opened;
    std::vector<Vector2>& followed = keepers.Followed;
    standing.clear();
    staying.clear();
    opened.clear();
    followed.clear();
    const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale() - 0.5f;
    float scale = 0;  // Of the root canvas that the bubbles share, asked once.
    for (const auto& weak : listed) {
      const Ref<UiElementCore> element = weak.Lock();
      if (!element || !element->_isVisible || element->_isOutOfReach) continue;
      if (!element->_keepsClearOfInterface) {
        const auto rect = element->GetRect();
        if (!rect) continue;
        if (scale == 0) {
          const auto canvas = Canvas::Of(*element->Owner());
          if (!canvas) continue;
          scale = canvas->RootCanvas()->ScaleFactor();
        }
        // Its parts may hang out of its frame, as the lowest loaf of a factory's ring does: it is looked at with half
        // its size around it, and where that comes near, the pass below measures the parts themselves.
        const Vector2 at = element->_anchorOnScreen + element->_shift;
        const Rect local = rect->LocalRect();
        const Vector2 around = local.Size() / 2;
        const Rect whole = Rect::FromMinMax(at + (local.Min() - around) * scale, at + (local.Max() + around) * scale);
        if (whole.Overlaps(screen)) staying.push_back(whole);
        continue;
      }
      if (!element->_onScreen.Overlaps(screen)) continue;
      // One that kept its place stays where it stands, as if it were a panel, and hides the items under it.
      if (element->_keptPlace) {
        staying.push_back(element->_onScreen);
        opened.push_back(element->_onScreen);
        continue;
      }
      const Rect grown = Grown(element->_onScreen, gap);
      if (std::ranges::any_of(standing, [&](const Rect& other) { return other.Overlaps(grown); })) return true;
      if (isLasting(*element) && element->LandsOnTappedItem()) return true;
      standing.push_back(grown);
      if (element->_isOpenedByTap) opened.push_back(element->_onScreen);
      if (isLasting(*element)) followed.push_back(element->_anchorOnScreen + element->_aim);
    }
    const auto hidden = [&](Vector2 point) {
      const auto over = [&](const Rect& rect) { return rect.Contains(point); };
      return std::ranges::any_of(staying, over) || std::ranges::any_of(opened, over);
    };
    return std::ranges::any_of(followed, hidden) || std::ranges::any_of(staying, [&](const Rect& stays) {
             return std::ranges::any_of(standing, [&](const Rect& other) { return other.Overlaps(stays); });
           });
  };
  const auto anyMustMove = [&] { return std::ranges::any_of(listed, standsAside) || anyLandsOnAnother(); };
  if (!anyMustMove()) return;
  std::vector<Standing> standing = StandingOnScreen();
  // A lasting one whose item lies under one that hides it has no way to point at its item: standing aside it would
  // read as the item's that the player has open, and stand over that one whichever it is. It waits out of sight, as one
  // whose item lies deep under the interface does, until the other goes.
  bool anyWaits = false;
  for (const Standing& one : standing) {
    const Ref<UiElementCore> element = listed[one.Index].Lock();
    if (!element || !isLasting(*element)) continue;
    const bool isHidden = std::ranges::any_of(standing, [&](const Standing& other) {
      const Ref<UiElementCore> hiding = other.Index == one.Index ? nullptr : listed[other.Index].Lock();
      return hiding && hidesItemsUnder(*hiding) && other.OnScreen.Contains(element->_anchorOnScreen + element->_aim);
    });
    if (!isHidden) continue;
    element->WaitOutOfSight(true);
    anyWaits = true;
  }
  if (anyWaits) standing = StandingOnScreen();
  std::vector<char> keepsClear;  // Of each entry: it makes way; a part of one that stays does not.
  keepsClear.reserve(standing.size());
  for (const Standing& one : standing) {
    const Ref<UiElementCore> element = listed[one.Index].Lock();
    keepsClear.push_back(element && element->_keepsClearOfInterface && !element->_keptPlace);
  }
  // One that stands where it follows makes way for those that stay, and for the others that stand where they follow
  // listed before it; those that stand aside make way for it in their turn.
  const auto isBefore = [&](size_t other, size_t index) {
    return !keepsClear[other] || (!standing[other].IsAside && standing[other].Index < index);
  };
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale() - 0.5f;
  for (size_t at = 0; at < standing.size(); ++at) {
    Standing& one = standing[at];
    if (one.IsAside || !keepsClear[at]) continue;
    const Rect grown = Grown(one.OnScreen, gap);
    const auto landsOn = [&](size_t other) {
      return other != at && isBefore(other, one.Index) && grown.Overlaps(standing[other].OnScreen);
    };
    bool landsOnAny = false;
    for (size_t other = 0; other < standing.size() && !landsOnAny; ++other) landsOnAny = landsOn(other);
    const Ref<UiElementCore> element = listed[one.Index].Lock();
    if (!landsOnAny && !(isLasting(*element) && element->LandsOnTappedItem())) continue;
    std::vector<Rect> before;
    for (size_t other = 0; other < standing.size(); ++other)
      if (other != at && isBefore(other, one.Index)) before.push_back(standing[other].OnScreen);
    element->SlideClearOf(before);
    one.OnScreen = element->_onScreen;
  }
  for (size_t at = 0; at < standing.size(); ++at) {
    Standing& one = standing[at];
    if (!one.IsAside) continue;
    const Ref<UiElementCore> element = listed[one.Index].Lock();
    if (!element) continue;
    element->SlideClearOf(Besides(standing, one.Index));
    one.OnScreen = element->_onScreen;
  }
}

std::optional<Vector2> UiElementCore::UpdatePosition(SceneObject& target, const Ref<IPivot>& pivot,
                                                     const Ref<ICameraService>& cameraService, Vector3 offset) {
  if (!Alive(pivot) || !Alive(pivot->RootGameObject())) return std::nullopt;
  const Vector3 position = pivot->WorldPosition() + offset;
  if (pivot->RootGameObject()->GetRect()) {
    target.SetPosition(position);
    return std::nullopt;
  }

  const auto cameras = cameraService ? cameraService->Container() : CameraUtility::GetCameraContainer();
  const Vector2 onScreen = cameras->WorldCamera()->WorldToScreenPoint(position).XY();
  const Vector3 inUi = cameras->UiCamera()->ScreenToWorldPoint({onScreen, 1});
  target.SetPosition({inUi.XY(), cameras->UiCameraDistance()});
  return onScreen;
}

}  // namespace Tidewell
