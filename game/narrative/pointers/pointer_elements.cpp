#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/loop/loop.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

// An arrow over something on the map. The framework keeps it at its model's pivot, and it takes that pivot's turn, so
// that a pivot turned by 90 degrees makes it point from the side. Over a bubble, the bubble keeps the arrow's room
// clear of the interface with its own, so that the arrow never covers a counter; where the bubble cannot, as its tail
// would no longer reach its item, the arrow stands beside the bubble instead, turned to point at it from the side
// that is clear. While the bubble waits out of sight, as its item lies under the buttons, the arrow does too.
class Pointer final : public BaseUiElement<PointerModel> {
  void OnShow() override {
    const auto pivot = PivotComponent();
    if (Alive(pivot)) Owner()->SetLocalEulerAngles(pivot->Owner()->LocalEulerAngles());
  }

  void OnSetVisible(bool isVisible, bool /*force*/) override {
    if (!isVisible) return Release();
    ShowParts(true);
    const auto model = Model();
    const auto pivot = model && model->TryGetPivot ? model->TryGetPivot() : nullptr;
    const auto root = Alive(pivot) ? pivot->RootGameObject() : nullptr;
    // A bubble's pivot for the arrow is a part of the bubble.
    const auto bubble = Alive(root) ? root->GetComponentInParent<UiElementCore>(Inactive::Include) : nullptr;
    const auto rect = GetRect();
    if (!bubble || bubble.Get() == this || !rect) return;
    _over = bubble;
    bubble->HoldRoomAbove(rect->LocalRect().Height);
    _frames = Loop::On(Stage::LateFrame).Subscribe(this, &Pointer::OnLateFrame);
  }

  void OnHide() override { Release(); }

  void Release() {
    _frames = {};
    ShowParts(true);
    if (const auto bubble = std::exchange(_over, nullptr).Lock(); Alive(bubble)) bubble->HoldRoomAbove(0);
  }

  Ref<Component> PivotComponent() const {
    const auto model = Model();
    return model && model->TryGetPivot ? As<Component>(model->TryGetPivot()) : nullptr;
  }

  // After the elements have been placed for the frame.
  void OnLateFrame() {
    const auto bubble = _over.Lock();
    if (!Alive(bubble) || !IsVisible()) return;
    const bool waits = bubble->IsVisible() && !bubble->IsOnShow();
    ShowParts(!waits);
    if (!waits) StandClearOf(*bubble);
  }

  void ShowParts(bool isShown) const {
    for (const auto& part : Owner()->Children())
      if (part->IsActiveSelf() != isShown) part->SetActive(isShown);
  }

  // Over the bubble, where the pivot stands, when its room there is clear of the buttons and counters and on the
  // screen; else beside it, turned a quarter to point at it, on the side towards the middle of the screen first. A
  // pivot that content has turned is left as it is.
  void StandClearOf(const UiElementCore& bubble) {
    const auto pivot = PivotComponent();
    const auto model = Model();
    const auto rect = GetRect();
    const auto bubbleRect = bubble.GetRect();
    const auto canvas = Canvas::Of(*Owner());
    if (!Alive(pivot) || !model || !rect || !bubbleRect || !canvas) return;
    Vector3 turn = pivot->Owner()->LocalEulerAngles();
    Vector3 at = As<IPivot>(pivot)->WorldPosition() + model->PivotOffset;
    if (turn == Vector3{}) {
      const auto root = canvas->RootCanvas();
      const Affine toScreen = root->WorldToScreenTransform();
      const float scale = root->ScaleFactor();
      const Rect local = rect->LocalRect();
      // The arrow's box on the screen with its pivot at `point`, turned by `degrees` (a quarter, or none).
      const auto placed = [&](Vector2 point, float degrees) {
        const Rect box = Rect::FromMinMax(point + local.Min() * scale, point + local.Max() * scale);
        if (degrees == 0) return box;
        const Vector2 offset = (box.Center() - point);
        const Vector2 turned = degrees > 0 ? Vector2{-offset.Y, offset.X} : Vector2{offset.Y, -offset.X};
        return Rect::Around(point + turned, {box.Height, box.Width});
      };
      const Rect screen = Screen::Area();
      const float gap = InterfaceEdge::CLEARANCE_GAP * scale;
      const Rect inside = Rect::FromMinMax(screen.Min() + Vector2{gap, gap}, screen.Max() - Vector2{gap, gap});
      const auto isClear = [&](const Rect& box) {
        constexpr float SLACK = 0.5f;
        const Rect grown = Rect::FromMinMax(box.Min() - Vector2{gap - SLACK, gap - SLACK},
                                            box.Max() + Vector2{gap - SLACK, gap - SLACK});
        return box.X >= inside.X - SLACK && box.Y >= inside.Y - SLACK && box.Max().X <= inside.Max().X + SLACK &&
               box.Max().Y <= inside.Max().Y + SLACK && InterfaceEdge::CoveredArea(grown, PassingEdges::Ignored) < 1;
      };
      const Vector2 point = toScreen.ApplyToPoint(at).XY();
      if (!isClear(placed(point, 0))) {
        std::optional<Rect> body;
        for (const Vector3 corner : bubbleRect->WorldCorners()) {
          const Rect one = Rect::Around(toScreen.ApplyToPoint(corner).XY(), {});
          body = body ? body->Union(one) : one;
        }
        // As far inside the bubble's side as the pivot stands inside its top.
        const float inset = body->Max().Y - point.Y;
        const float middle = body->Center().Y;
        const std::pair<Vector2, float> left{{body->X + inset, middle}, 90.0f};
        const std::pair<Vector2, float> right{{body->Max().X - inset, middle}, -90.0f};
        const bool leftFirst = body->Center().X > screen.Center().X;
        for (const auto& [side, degrees] : leftFirst ? std::array{left, right} : std::array{right, left})
          if (isClear(placed(side, degrees))) {
            at = {root->ScreenToWorld(side).XY(), at.Z};
            turn = {0, 0, degrees};
            break;
          }
      }
    }
    if (Owner()->Position() != at) Owner()->SetPosition(at);
    if (Owner()->LocalEulerAngles() != turn) Owner()->SetLocalEulerAngles(turn);
  }

  Weak<UiElementCore> _over;
  Subscription _frames;

  STORED(Pointer, BaseUiElement);
};

namespace {

// The ways an arrow beside a part of the interface may point at it, from all round: the turns that send it there, a
// step apart (none stands it above the part, pointing down).
constexpr float TURN_STEP = 15;
// How many steps of the clearance further out than the content's pivot it may stand, where nearer would cover another.
constexpr int FURTHER_STEPS = 2;

// Where along an arrow, from its tip, it comes from when it stands turned by `degrees`.
Vector2 Along(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  return {-std::sin(radians), std::cos(radians)};
}

float TurnApart(float one, float other) {
  const float apart = std::fmod(std::abs(one - other), 360.0f);
  return std::min(apart, 360 - apart);
}

// Where on the screen a control stands, in pixels: the box round its four corners, as its own canvas shows it.
Rect SpanOnScreen(const SceneObject& control) {
  const auto rect = control.GetRect();
  if (!rect) return {};
  const Rect local = rect->LocalRect();
  std::optional<Rect> span;
  for (const Vector2 corner :
       {local.Min(), local.Max(), Vector2{local.X, local.Max().Y}, Vector2{local.Max().X, local.Y}}) {
    const Rect one = Rect::Around(LocalToScreenPoint(control, corner), {});
    span = span ? span->Union(one) : one;
  }
  return *span;
}

bool IsFadedOut(const SceneObject& object) {
  return std::ranges::any_of(object.GetComponentsInParent<CanvasGroup>(),
                             [](const Ref<CanvasGroup>& group) { return group->Hides(); });
}

// Where a control is drawn among the canvases that sort for themselves: a higher place is drawn later.
std::optional<size_t> DrawingPlace(const SceneObject& control, const std::vector<Ref<Canvas>>& order) {
  for (const SceneObject* at = &control; at; at = at->Parent().Get())
    if (const auto canvas = at->GetComponent<Canvas>())
      if (const auto found = std::ranges::find(order, canvas); found != order.end())
        return static_cast<size_t>(found - order.begin());
  return std::nullopt;
}

// What an arrow at `target` should leave in sight, on the screen in pixels: what else a tap takes, and the buttons and
// counters of the screens, drawn as high as the target or higher, shown and not lying under the target, as a popup's
// veil does; of a row in a scrolled list, what its list shows. The target's own parts and what holds it are not among
// them.
std::vector<Rect> OthersBeside(const SceneObject& target, const Rect& targetOnScreen) {
  const auto order = Canvas::InDrawingOrder();
  const auto targetPlace = DrawingPlace(target, order);
  std::vector<Rect> others;
  const auto consider = [&](const SceneObject& object, const auto& measure) {
    if (object.IsChildOf(target) || target.IsChildOf(object) || IsFadedOut(object)) return;
    if (const auto place = DrawingPlace(object, order); targetPlace && (!place || *place < *targetPlace)) return;
    Rect onScreen = measure();
    for (auto holder = object.Parent(); holder; holder = holder->Parent())
      if (const auto scroll = holder->GetComponent<ScrollRect>(); scroll && scroll->Viewport())
        onScreen = onScreen.Intersection(SpanOnScreen(*scroll->Viewport()->Owner()));
    if (onScreen.Width > 0 && onScreen.Height > 0 && !onScreen.Contains(targetOnScreen.Center()))
      others.push_back(onScreen);
  };
  for (const auto& handler : Scene::FindAll<IPointerPressHandler>())
    if (const auto control = As<Component>(handler); control && control->IsActiveAndEnabled() && control->GetRect())
      consider(*control->Owner(), [&] { return SpanOnScreen(*control->Owner()); });
  for (const auto& edge : Scene::FindAll<InterfaceEdge>())
    if (edge->IsActiveAndEnabled()) consider(*edge->Owner(), [&] { return edge->OnScreen(); });
  return others;
}

}  // namespace

// An arrow over a part of the interface. It takes the turn and the mirroring of the pivot it points at, so that
// content aims it by turning that pivot. Where it would stand there over another button, or a counter, or the slot
// or price beside the part, or off the screen, it stands at another side or corner of the part that is clear, the
// nearest turn to the content's first; with none clear, where it covers least. At a row of a scrolled list it goes
// with the row as the list moves, and waits out of sight while the row is out of the list's view.
class UiPointer final : public BaseUiElement<UiPointerModel> {
  // A scrolled list that holds the pivot, and the row of its content that the pivot lies in. A list that lends its
  // rows' elements to others as they scroll by moves the pivot to another row: the arrow then no longer shows.
  struct HoldingList {
    Weak<ScrollRect> Scroll;
    Weak<SceneObject> Row;
  };

  void OnShow() override {
    const auto model = Model();
    const auto pivot = model && model->TryGetPivot ? As<Component>(model->TryGetPivot()) : nullptr;
    if (!Alive(pivot)) return;
    _pivot = pivot;
    Owner()->SetLocalEulerAngles(pivot->Owner()->LocalEulerAngles());
    Owner()->SetLocalScale(pivot->Owner()->LocalScale());
    // An arrow whose pivot is put away with its part of the interface would point at nothing there.
    if (const auto marked = As<ElementPivot>(pivot)) {
      EngineEvents() += marked->ActiveChanged.Subscribe(this, &UiPointer::OnPivotActiveChanged);
      _pivotActive = marked->Owner()->IsActiveInHierarchy();
    }
    FollowLists(pivot->Owner());
    _stand = {};
    _frames = Loop::On(Stage::LateFrame).Subscribe(this, &UiPointer::StandClear);
    ShowArrow();
  }

  void OnHide() override { _frames = {}; }

  struct Stand {
    Vector2 Tip;  // On the screen, in pixels.
    float Degrees = 0;
  };

  // After the elements have been placed for the frame: chosen again when the part moves, and a few times a second
  // for the buttons and notices that come and go beside it.
  void StandClear() {
    const auto pivot = _pivot.Lock();
    const auto target = Alive(pivot) ? pivot->Owner()->Parent() : nullptr;
    const auto canvas = Canvas::Of(*Owner());
    const auto rect = GetRect();
    if (!target || !target->GetRect() || !canvas || !rect) return;
    const auto root = canvas->RootCanvas();
    const Rect targetOnScreen = SpanOnScreen(*target);
    const Vector3 pivotAt = As<IPivot>(pivot) ? As<IPivot>(pivot)->WorldPosition() : pivot->Owner()->Position();
    const bool moved = targetOnScreen != _targetOnScreen || pivotAt != _pivotAt;
    if (moved || ++_framesSinceChosen >= CHOOSE_EVERY || !_stand) {
      _targetOnScreen = targetOnScreen;
      _pivotAt = pivotAt;
      _framesSinceChosen = 0;
      const auto pivotCanvas = Canvas::Of(*pivot->Owner());
      const Vector2 ownTip = (pivotCanvas ? pivotCanvas->RootCanvas() : root)->WorldToScreen(pivotAt);
      _stand = Choose(*target, targetOnScreen, ownTip, pivot->Owner()->LocalEulerAngles().Z, root->ScaleFactor(),
                      rect->LocalRect());
    }
    if (!_stand) return;
    const Vector3 at{root->ScreenToWorld(_stand->Tip).XY(), Owner()->Position().Z};
    if ((Owner()->Position() - at).Length() > 1e-3f) Owner()->SetPosition(at);
    const Vector3 turn{0, 0, _stand->Degrees};
    if (Owner()->LocalEulerAngles() != turn) Owner()->SetLocalEulerAngles(turn);
  }

  // The content's stand, when it is clear; else the clear one of the nearest turn, ties going towards the middle of
  // the screen. A pivot that content has put elsewhere than at a side or corner of its part keeps its place.
  static std::optional<Stand> Choose(const SceneObject& target, const Rect& onScreen, Vector2 ownTip, float ownDegrees,
                                     float scale, const Rect& arrow) {
    const Vector2 middle = onScreen.Center();
    const Vector2 half = onScreen.Size() * 0.5f;
    // A point of the part's outline, as round as its button, seen from its middle along `along`.
    const auto outline = [&](Vector2 along) {
      const Vector2 stretched{along.X / std::max(half.X, 1e-3f), along.Y / std::max(half.Y, 1e-3f)};
      return middle + along * (1 / std::max(stretched.Length(), 1e-6f));
    };
    const Vector2 ownAlong = Along(ownDegrees);
    const Vector2 ownOffset = ownTip - outline(ownAlong);
    const float gap = Dot(ownOffset, ownAlong);
    const Stand own{ownTip, ownDegrees};
    if ((ownOffset - ownAlong * gap).Length() > SIDE_SLACK * scale || std::abs(gap) > SIDE_SLACK * scale) return own;
    const std::vector<Rect> others = OthersBeside(target, onScreen);
    const Rect screen = Screen::Area();
    const float clearance = InterfaceEdge::CLEARANCE_GAP * scale;
    const float room = ROOM_BESIDE * scale;
    // How much of the arrow's rectangle, sampled across it, lies over another or within the clearance of the screen's
    // edge; and how many corners of the others, kept at their room, lie within it.
    const auto covered = [&](const Stand& stand) {
      const Vector2 along = Along(stand.Degrees);
      const Vector2 across{along.Y, -along.X};
      std::vector<Rect> kept;
      for (const Rect& other : others)
        kept.push_back(Rect::FromMinMax(other.Min() - Vector2{room, room}, other.Max() + Vector2{room, room}));
      constexpr int STEPS = 10;
      int count = 0;
      for (int j = 0; j <= STEPS; ++j) {
        const float y = arrow.Y + arrow.Height * static_cast<float>(j) / STEPS;
        for (int i = 0; i <= STEPS; ++i) {
          const float x = arrow.X + arrow.Width * static_cast<float>(i) / STEPS;
          const Vector2 point = stand.Tip + (across * x + along * y) * scale;
          const bool inside = point.X >= screen.X + clearance && point.Y >= screen.Y + clearance &&
                              point.X <= screen.Max().X - clearance && point.Y <= screen.Max().Y - clearance;
          count += inside ? 0 : OFF_SCREEN_WEIGHT;
          count += static_cast<int>(std::ranges::count_if(kept, [&](const Rect& one) { return one.Contains(point); }));
        }
      }
      for (const Rect& one : kept)
        for (const Vector2 corner : {one.Min(), one.Max(), Vector2{one.X, one.Max().Y}, Vector2{one.Max().X, one.Y}}) {
          const float x = Dot(corner - stand.Tip, across) / scale;
          const float y = Dot(corner - stand.Tip, along) / scale;
          if (arrow.Contains({x, y})) ++count;
        }
      return count;
    };
    // Nearest the content's turn first, then nearest the part, ties going towards the middle of the screen.
    struct Candidate {
      Stand Place;
      float Apart = 0;
      int Further = 0;
    };
    std::vector<Candidate> candidates{{own}};
    for (float degrees = -180 + TURN_STEP; degrees <= 180; degrees += TURN_STEP)
      for (int further = 0; further <= FURTHER_STEPS; ++further) {
        const float apart = TurnApart(degrees, ownDegrees);
        if (apart < 1 && further == 0) continue;
        const Vector2 along = Along(degrees);
        candidates.push_back({{outline(along) + along * (gap + clearance * further), degrees}, apart, further});
      }
    std::sort(candidates.begin() + 1, candidates.end(), [&](const Candidate& one, const Candidate& other) {
      if (one.Apart != other.Apart) return one.Apart < other.Apart;
      if (one.Further != other.Further) return one.Further < other.Further;
      return (one.Place.Tip - screen.Center()).Length() < (other.Place.Tip - screen.Center()).Length();
    });
    std::optional<Stand> best;
    int least = 0;
    for (const Candidate& candidate : candidates) {
      const int count = covered(candidate.Place);

      if (count == 0) return candidate.Place;
      if (!best || count < least) {
        best = candidate.Place;
        least = count;
      }
    }
    return best;
  }

  void FollowLists(const Ref<SceneObject>& pivot) {
    _lists.clear();
    for (auto object = pivot->Parent(); object; object = object->Parent()) {
      const auto scroll = object->GetComponent<ScrollRect>();
      if (!scroll) continue;
      EngineEvents() += scroll->OnValueChanged.Subscribe(this, &UiPointer::OnListScrolled);
      _lists.push_back({scroll, RowOf(pivot, scroll)});
    }
    // A list laid out anew, or grown by rows above, moves the row without a scroll.
    if (!_lists.empty()) EngineEvents() += Loop::On(Stage::LateFrame).Subscribe(this, &UiPointer::OnLateFrame);
  }

  static Ref<SceneObject> RowOf(const Ref<SceneObject>& pivot, const Ref<ScrollRect>& scroll) {
    const auto content = scroll->Content() ? scroll->Content()->Owner() : nullptr;
    for (auto object = pivot; object && content; object = object->Parent())
      if (object->Parent() == content) return object;
    return nullptr;
  }

  void OnPivotActiveChanged(bool active) {
    _pivotActive = active;
    ShowArrow();
  }

  void OnListScrolled() {
    UpdatePosition();
    ShowArrow();
  }

  void OnLateFrame() {
    const auto pivot = _pivot.Lock();
    if (!Alive(pivot) || pivot->Owner()->Position() == _placedAt) return;
    OnListScrolled();
  }

  bool PivotInView() const {
    const auto pivot = _pivot.Lock();
    if (!Alive(pivot)) return false;
    const auto marked = As<IPivot>(pivot);
    const Vector3 point = marked ? marked->WorldPosition() : pivot->Owner()->Position();
    for (const auto& list : _lists) {
      const auto scroll = list.Scroll.Lock();
      if (!Alive(scroll)) continue;
      if (RowOf(pivot->Owner(), scroll) != list.Row.Lock()) return false;
      const auto viewport = scroll->Viewport();
      const Rect view = viewport->LocalRect();
      const Rect near{view.X - IN_VIEW_MARGIN, view.Y - IN_VIEW_MARGIN, view.Width + 2 * IN_VIEW_MARGIN,
                      view.Height + 2 * IN_VIEW_MARGIN};
      if (!near.Contains(viewport->Owner()->InverseTransformPoint(point).XY())) return false;
    }
    return true;
  }

  void ShowArrow() {
    if (const auto pivot = _pivot.Lock(); Alive(pivot)) _placedAt = pivot->Owner()->Position();
    const bool shown = _pivotActive && PivotInView();
    for (const auto& part : Owner()->Children()) part->SetActive(shown);
  }

  // A pivot a little beside its row, as one that points at a slot from its side, is in view while the row is.
  static constexpr float IN_VIEW_MARGIN = 8;
  // How far from its part's outline, in units of the layout, a pivot stands that points at the part.
  static constexpr float SIDE_SLACK = 12;
  // A sample of the arrow off the screen counts as much as one over this many others.
  static constexpr int OFF_SCREEN_WEIGHT = 4;
  static constexpr int CHOOSE_EVERY = 10;
  // How far, in units of the layout, it stays from the other controls.
  static constexpr float ROOM_BESIDE = 4;

  Subscription _frames;
  std::optional<Stand> _stand;
  Rect _targetOnScreen;
  Vector3 _pivotAt;
  int _framesSinceChosen = 0;

  Weak<Component> _pivot;
  std::vector<HoldingList> _lists;
  Vector3 _placedAt;  // Where the pivot stood when the arrow last looked.
  bool _pivotActive = true;

  STORED(UiPointer, BaseUiElement);
};

REGISTER_STORED(Pointer);
REGISTER_STORED(UiPointer);

}  // namespace Tidewell
