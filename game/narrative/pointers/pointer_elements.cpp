#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/loop/loop.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/view.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/narrative/pointers/pointer_stand.h"
#include "game/narrative/pointers/pointer_surroundings.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

// An arrow over something on the map. The framework keeps it at its model's pivot, and it takes that pivot's turn, so
// that a pivot turned by 90 degrees makes it point from the side. Over a bubble, the bubble keeps the arrow's room
// clear of the interface with its own, so that the arrow never covers a counter; where the bubble cannot, as its tail
// would no longer reach its item, the arrow stands beside the bubble instead, turned to point at it from the side
// that is clear. Over an item with no bubble, which the camera brings into sight with the room over it, the same
// holds where the camera cannot, as for an item at the map's edge under the counters. While the bubble waits out of
// sight, as its item lies under the buttons, the arrow does too.
class Pointer final : public BaseUiElement<PointerModel> {
  void OnShow() override {
    const auto pivot = PivotComponent();
    if (Alive(pivot)) Owner()->SetLocalEulerAngles(pivot->Owner()->LocalEulerAngles());
  }

  void OnSetVisible(bool isVisible, bool /*force*/) override {
    if (!isVisible) return Release();
    ShowParts(true);
    HoldRoomOver(BubbleOf(PivotComponent()));
    _frames = Loop::On(Stage::LateFrame).Subscribe(this, &Pointer::OnLateFrame);
  }

  void OnHide() override { Release(); }

  void Release() {
    _frames = {};
    ShowParts(true);
    HoldRoomOver(nullptr);
  }

  // The bubble that the arrow stands over holds its room.
  void HoldRoomOver(const Ref<UiElementCore>& bubble) {
    const auto held = _over.Lock();
    if (held == bubble) return;
    if (Alive(held)) held->HoldRoomAbove(0);
    _over = bubble;
    if (const auto rect = GetRect(); bubble && rect) bubble->HoldRoomAbove(rect->LocalRect().Height);
  }

  Ref<Component> PivotComponent() const {
    const auto model = Model();
    return model && model->TryGetPivot ? As<Component>(model->TryGetPivot()) : nullptr;
  }

  // The bubble that a pivot is a part of, as a bubble's pivot for the arrow is.
  Ref<UiElementCore> BubbleOf(const Ref<Component>& pivot) const {
    const auto root = Alive(pivot) ? As<IPivot>(pivot)->RootGameObject() : nullptr;
    const auto bubble = Alive(root) ? root->GetComponentInParent<UiElementCore>(Inactive::Include) : nullptr;
    return bubble.Get() == this ? nullptr : bubble;
  }

  // After the elements have been placed for the frame. An arrow at an item whose icon bubble comes to cover it moves
  // to the bubble's pivot: the framework keeps it there.
  void OnLateFrame() {
    if (!IsVisible()) return;
    const auto pivot = PivotComponent();
    const auto root = Alive(pivot) ? As<IPivot>(pivot)->RootGameObject() : nullptr;
    if (!Alive(root)) return;
    const auto bubble = BubbleOf(pivot);
    if (!bubble) {
      if (const auto view = root->GetComponent<IView>()) StandClear(nullptr, view.Get());
      return;
    }
    // A bubble that comes after the arrow, as the one a lens opens on the way it marks, holds its room from then on.
    if (bubble != _over.Lock()) HoldRoomOver(bubble);
    const bool waits = bubble->IsVisible() && !bubble->IsOnShow();
    ShowParts(!waits);
    if (!waits) StandClear(bubble.Get(), nullptr);
  }

  void ShowParts(bool isShown) const {
    for (const auto& part : Owner()->Children())
      if (part->IsActiveSelf() != isShown) part->SetActive(isShown);
  }

  // Over the bubble or the item, where the pivot stands, when its room there is clear of the buttons and counters
  // and on the screen; else beside it, turned a quarter to point at it, on the side towards the middle of the screen
  // first. A pivot that content has turned is left as it is.
  void StandClear(const UiElementCore* bubble, const IView* item) {
    const auto pivot = PivotComponent();
    const auto model = Model();
    const auto rect = GetRect();
    const auto canvas = Canvas::Of(*Owner());
    const auto bubbleRect = bubble ? bubble->GetRect() : nullptr;
    const Ref<Camera> camera = item ? CameraUtility::WorldCamera() : nullptr;
    if (!Alive(pivot) || !model || !rect || !canvas || !(bubbleRect || camera)) return;
    const auto root = canvas->RootCanvas();
    const Affine toScreen = root->WorldToScreenTransform();
    const Vector3 pivotAt = As<IPivot>(pivot)->WorldPosition() + model->PivotOffset;
    // Where the framework keeps the arrow, on the screen and in its canvas, and what it points at, on the screen. Over
    // an item, the framework places it anew only as the map moves.
    Vector2 point;
    Vector3 at;
    std::optional<Rect> body;
    if (bubbleRect) {
      at = pivotAt;
      point = toScreen.ApplyToPoint(at).XY();
      for (const Vector3 corner : bubbleRect->WorldCorners()) {
        const Rect one = Rect::Around(toScreen.ApplyToPoint(corner).XY(), {});
        body = body ? body->Union(one) : one;
      }
    } else {
      point = camera->WorldToScreenPoint(pivotAt).XY();
      at = _aside ? Vector3{root->ScreenToWorld(point).XY(), Owner()->Position().Z} : Owner()->Position();
      if (const auto outline = TapOutline(*item)) body = GetScreenRect(*camera, *outline);
    }
    Vector3 turn = pivot->Owner()->LocalEulerAngles();
    bool aside = false;
    if (turn == Vector3{} && body) {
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
      if (!isClear(placed(point, 0))) {
        // As far inside the side as the pivot stands inside the top. Beside an item, that is from where its art
        // begins along the row, as where it takes its taps may reach well beyond what it draws.
        const float inset = std::max(0.0f, body->Max().Y - point.Y);
        const float middle = body->Center().Y;
        const auto tipAt = [&](float edge, float inwards) {
          constexpr float STEP = 2;  // Pixels.
          for (float x = edge; item && (body->Center().X - x) * inwards > 0; x += inwards * STEP)
            if (IsDrawnAt(*item, camera->ScreenToWorldPoint({x, middle, 0}).XY()))
              return Vector2{x + inwards * inset, middle};
          return Vector2{edge + inwards * inset, middle};
        };
        const std::pair<float, float> left{body->X, 90.0f};
        const std::pair<float, float> right{body->Max().X, -90.0f};
        const bool leftFirst = body->Center().X > screen.Center().X;
        for (const auto& [edge, degrees] : leftFirst ? std::array{left, right} : std::array{right, left})
          if (const Vector2 side = tipAt(edge, degrees > 0 ? 1.0f : -1.0f); isClear(placed(side, degrees))) {
            at = {root->ScreenToWorld(side).XY(), at.Z};
            turn = {0, 0, degrees};
            aside = true;
            break;
          }
      }
    }
    _aside = aside;
    if ((Owner()->Position() - at).Length() > 1e-3f) Owner()->SetPosition(at);
    if (Owner()->LocalEulerAngles() != turn) Owner()->SetLocalEulerAngles(turn);
  }

  Weak<UiElementCore> _over;
  bool _aside = false;  // Over an item, it stands beside it, where the framework does not keep it.
  Subscription _frames;

  STORED(Pointer, BaseUiElement);
};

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
    // At a button or counter of the screen it stands for a part of the screen's interface, from its first stand on; at
    // a bubble's part it does not, as that bubble would slide off the arrow that points into it.
    _restIsEdge = Alive(pivot->Owner()->GetComponentInParent<InterfaceEdge>(Inactive::Include));
    if (const auto rest = Owner()->GetComponentInChildren<InterfaceEdge>(Inactive::Include)) {
      _rest = rest;
      rest->SetEnabled(false);
    }
    _stand = {};
    _frames = Loop::On(Stage::LateFrame).Subscribe(this, &UiPointer::StandClear);
    ShowArrow();
  }

  // Its stand is its own once chosen: placed at its pivot with the other elements, it would stand there until its next
  // stand is applied, and the bubbles would make way for it there.
  bool StandsBesidePivot() const override { return _isArrowShown && _stand.has_value(); }

  void OnHide() override {
    _frames = {};
    _surroundings.Forget();
  }

  // What the places of the part, its pivot and the arrow on the screen are worked out from.
  struct Poses {
    uint32_t Target = 0;
    uint32_t Pivot = 0;
    Rect TargetSize;
    Rect Arrow;
    Rect Screen;
    Affine ToScreen;  // The canvas's.

    bool operator==(const Poses&) const = default;
  };

  // Whether `now` is `before` moved by `shift` pixels, to a hundredth of a pixel.
  static bool IsShifted(const PointerStandFrom& now, const PointerStandFrom& before, Vector2 shift) {
    constexpr float SLACK = 0.01f;
    const auto near = [](Vector2 one, Vector2 other) { return (one - other).Length() <= SLACK; };
    return near(now.Target.Size(), before.Target.Size()) && near(now.OwnTip - shift, before.OwnTip) &&
           now.OwnDegrees == before.OwnDegrees && now.Scale == before.Scale && now.Arrow == before.Arrow &&
           now.Screen == before.Screen;
  }

  // After the elements have been placed for the frame: chosen again when the part or the arrow moves, and when what
  // lies beside them changes, as a button that comes or a notice that slides out.
  void StandClear() {
    if (!_isArrowShown) return;
    const auto pivot = _pivot.Lock();
    const auto target = Alive(pivot) ? pivot->Owner()->Parent() : nullptr;
    const RectTransform* targetRect = target ? target->RectOf() : nullptr;
    const RectTransform* rect = Owner()->RectOf();
    if (!targetRect || !rect) return;
    // Where things stand on the screen is worked out again only once a pose, a size or the canvas's camera has changed.
    auto root = _root.Lock();
    if (!Alive(root) || !root->IsActiveAndEnabled()) {
      const auto canvas = Canvas::Of(*Owner());
      if (!canvas) return;
      root = canvas->RootCanvas();
      _root = root;
    }
    const Affine toScreen = root->WorldToScreenTransform();
    const Poses poses{.Target = target->PoseVersion(),
                      .Pivot = pivot->Owner()->PoseVersion(),
                      .TargetSize = targetRect->LocalRect(),
                      .Arrow = rect->LocalRect(),
                      .Screen = Screen::Area(),
                      .ToScreen = toScreen};
    bool posed = false;
    if (!_stand || poses != _poses) {
      _poses = poses;
      _toWorld = toScreen.Inverse();
      const Vector3 pivotAt = As<IPivot>(pivot) ? As<IPivot>(pivot)->WorldPosition() : pivot->Owner()->Position();
      const auto pivotCanvas = Canvas::Of(*pivot->Owner());
      const PointerStandFrom from{.Target = SpanOnScreen(*target),
                                  .OwnTip = (pivotCanvas ? pivotCanvas->RootCanvas() : root)->WorldToScreen(pivotAt),
                                  .OwnDegrees = pivot->Owner()->LocalEulerAngles().Z,
                                  .Scale = root->ScaleFactor(),
                                  .Arrow = rect->LocalRect(),
                                  .Screen = poses.Screen};
      // A part that only moves, as a button that jumps, takes its arrow's stand along; one that changes otherwise, as
      // on a new size of the screen, has it chosen anew.
      const Vector2 shift = from.Target.Center() - _chosenFrom.Target.Center();
      posed = !_stand || from != _chosenFrom;
      _moved = _moved || !_stand || !IsShifted(from, _chosenFrom, shift);
      if (!_moved && shift != Vector2{}) {
        _stand->Place.Tip = _stand->Place.Tip + shift;
        _othersChanged = true;
      }
      _chosenFrom = from;
    }
    const auto gap = GapBeside(_chosenFrom);
    if (!gap) {
      _surroundings.Forget();
      _stand = ChosenStand{.Place = {_chosenFrom.OwnTip, _chosenFrom.OwnDegrees}};
      _moved = false;
    } else if (posed || _surroundings.MayHaveChanged()) {
      const float reach = StandReach(_chosenFrom, *gap);
      const Rect& part = _chosenFrom.Target;
      const Rect around = Rect::FromMinMax(part.Min() - Vector2{reach, reach}, part.Max() + Vector2{reach, reach});
      const std::vector<Rect> passingBefore = Passing(_surroundings.Others());
      // A notice on its way out or back in is waited for: the arrow is chosen again, if need be, once it rests.
      bool passing = false;
      if (_surroundings.Gather(*target, *Owner(), part, around)) {
        _othersChanged = true;
        const std::vector<Rect> passingNow = Passing(_surroundings.Others());
        passing = !passingNow.empty() && passingNow != passingBefore;
      }
      if (_moved || (_othersChanged && !passing)) {
        _stand = ChooseStand(_chosenFrom, *gap, _surroundings.Others(), _moved ? std::nullopt : _stand);
        _moved = false;
        _othersChanged = false;
      }
    }
    if (!_stand) return;
    const auto rest = _rest.Lock();
    if (rest) rest->SetSide(EdgeSideOf(_stand->Place));
    const Vector3 at{_toWorld.ApplyToPoint({_stand->Place.Tip.X, _stand->Place.Tip.Y, 0}).XY(), Owner()->Position().Z};
    if ((Owner()->Position() - at).Length() > 1e-3f) Owner()->SetPosition(at);
    const Vector3 turn{0, 0, _stand->Place.Degrees};
    if (Owner()->LocalEulerAngles() != turn) Owner()->SetLocalEulerAngles(turn);
    if (rest && rest->IsEnabled() != _restIsEdge) rest->SetEnabled(_restIsEdge);
  }

  static std::vector<Rect> Passing(const std::vector<Beside>& others) {
    std::vector<Rect> passing;
    for (const auto& [onScreen, isPassing] : others)
      if (isPassing) passing.push_back(onScreen);
    return passing;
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
    _isArrowShown = _pivotActive && PivotInView();
    if (!_isArrowShown) _surroundings.Forget();
    for (const auto& part : Owner()->Children()) part->SetActive(_isArrowShown);
  }

  // A pivot a little beside its row, as one that points at a slot from its side, is in view while the row is.
  static constexpr float IN_VIEW_MARGIN = 8;

  Subscription _frames;
  // The arrow's rectangle where it rests, which bubbles on the map keep clear of.
  Weak<InterfaceEdge> _rest;
  bool _restIsEdge = false;
  std::optional<ChosenStand> _stand;
  PointerStandFrom _chosenFrom;
  Surroundings _surroundings;
  bool _isArrowShown = false;
  Weak<Canvas> _root;
  Poses _poses;
  Affine _toWorld;              // From the screen to the arrow's canvas.
  bool _moved = false;          // The part changed otherwise than by moving since the stand was chosen.
  bool _othersChanged = false;  // What lies beside the part changed, or the part moved, since the stand was chosen.

  Weak<Component> _pivot;
  std::vector<HoldingList> _lists;
  Vector3 _placedAt;  // Where the pivot stood when the arrow last looked.
  bool _pivotActive = true;

  STORED(UiPointer, BaseUiElement);
};

REGISTER_STORED(Pointer);
REGISTER_STORED(UiPointer);

}  // namespace Tidewell
