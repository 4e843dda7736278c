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

// Where on the screen an object stands, in pixels: the box round its rectangle's four corners, with `toScreen` its
// canvas's WorldToScreenTransform, given for the many objects of one canvas.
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

// The same as its own canvas shows it.
Rect SpanOnScreen(const SceneObject& object) {
  const RectTransform* rect = object.RectOf();
  const auto canvas = Canvas::Of(object);
  return rect && canvas ? SpanOnScreen(object, *rect, canvas->WorldToScreenTransform()) : Rect{};
}

// Another control, or a button or counter of a screen, beside the part an arrow points at, on the screen in pixels. A
// passing one, as a notice that slides out, shows only for a moment.
struct Beside {
  Rect OnScreen;
  bool IsPassing = false;

  bool operator==(const Beside&) const = default;
};

// What an arrow at a part of the interface should leave in sight within its reach: what else a tap takes, and the
// buttons and counters of the screens, drawn as high as the part or higher and no higher than the arrow, shown and not
// lying under the part, as a popup's veil does; of a row in a scrolled list, what its list shows. The part's own
// controls, what holds it and the arrow are not among them. Only the canvases drawn from the part's up to the arrow's
// are walked, and of a scrolled list only the rows in its view. The canvases' roots and the objects a few steps below
// them are watched, with the groups that fade what they hold and the canvases' order, so that a walk is made again only
// once something there has changed, and then only below the objects under which it changed: a counter that swells
// walks its button again, not the whole screen.
class Surroundings {
public:
  Surroundings() = default;
  Surroundings(const Surroundings&) = delete;
  Surroundings& operator=(const Surroundings&) = delete;
  ~Surroundings() { Forget(); }

  const std::vector<Beside>& Others() const { return _others; }

  // Whether the canvases drawn, or anything on those walked, may have changed since the last walk.
  bool MayHaveChanged() const {
    if (!_isGathered || !_hasOrder || Canvas::OrderChanges() != _orderChanges) return true;
    for (const Node& root : _roots)
      if (const auto held = root.Object.Lock(); !Alive(held) || held->WatchedVersion() != root.Version) return true;
    return std::ranges::any_of(_roots, &Surroundings::HasFaded);
  }

  // Whether what lies beside `target` within `reach` came out otherwise than before.
  bool Gather(const SceneObject& target, const SceneObject& arrow, const Rect& targetOnScreen, const Rect& reach) {
    // A group that faded in or out, which no watching sees, has everything walked again.
    const bool isAnew = &target != _target || targetOnScreen != _targetOnScreen || reach != _reach ||
                        std::ranges::any_of(_roots, &Surroundings::HasFaded);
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
    const size_t to = std::min(_order.size(), std::max(from + 1, DrawingPlace(arrow).value_or(_order.size()) + 1));
    std::vector<Node> roots;
    for (size_t place = from; place < to; ++place) {
      const Ref<SceneObject> object = _order[place]->Owner();
      if (!Alive(object) || !object->IsActiveInHierarchy()) continue;
      Node root = TakeOrWatch(_roots, roots.size(), object);
      Update(root, *object, *object, {}, _order[place]->RootCanvas()->WorldToScreenTransform(), 0, isAnew);
      roots.push_back(std::move(root));
    }
    for (Node& root : _roots) Unwatch(root);
    _roots = std::move(roots);
    std::vector<Beside> others;
    for (const Node& root : _roots) Collect(root, others);
    const bool changed = others != _others;
    _others = std::move(others);
    return changed;
  }

  void Forget() {
    for (Node& root : std::exchange(_roots, {})) Unwatch(root);
    _isGathered = false;
    _target = nullptr;
    _arrow = nullptr;
    _order.clear();
    _hasOrder = false;
  }

private:
  struct Group {
    Ref<CanvasGroup> Group;
    bool Hides = false;
  };
  // What stands above a walked object: the clip of a scrolled list's view, whether a tap reaches it, and the content
  // of the nearest scrolled list, whose rows out of its view are left out.
  struct Context {
    std::optional<Rect> Clip;
    bool Taps = true;
    const SceneObject* RowsOf = nullptr;

    bool operator==(const Context&) const = default;
  };
  // A watched object as it was last walked: what of its own lies beside the part, and its children each on its own;
  // or, as deep as the watching goes, what of its own and of all below it does.
  struct Node {
    Weak<SceneObject> Object;
    uint64_t Version = 0;
    bool IsWalked = false;
    Context Above;
    std::vector<Beside> Own;
    std::vector<Group> Groups;
    std::vector<Node> Children;
  };

  // How many steps below a canvas's root the objects are watched each on its own: a screen, and its buttons.
  static constexpr int WATCHED_DEPTH = 2;

  // Where an object is drawn among the canvases that sort for themselves: a higher place is drawn later.
  std::optional<size_t> DrawingPlace(const SceneObject& object) const {
    for (const SceneObject* at = &object; at; at = at->Parent().Get())
      if (const auto canvas = at->GetComponent<Canvas>())
        if (const auto found = std::ranges::find(_order, canvas); found != _order.end())
          return static_cast<size_t>(found - _order.begin());
    return std::nullopt;
  }

  // The node of `object` among those walked before, where it most likely stands at `index` as before, taken out of
  // them; or a new one, watched.
  static Node TakeOrWatch(std::vector<Node>& before, size_t index, const Ref<SceneObject>& object) {
    const auto isIt = [&](const Node& one) { return one.Object.Lock() == object; };
    auto held = index < before.size() && isIt(before[index]) ? before.begin() + static_cast<ptrdiff_t>(index)
                                                             : std::ranges::find_if(before, isIt);
    if (held == before.end()) {
      object->Watch();
      return {.Object = object};
    }
    Node node = std::move(*held);
    *held = {};
    return node;
  }

  static void Unwatch(Node& node) {
    if (const auto held = node.Object.Lock(); Alive(held)) held->Unwatch();
    for (Node& child : node.Children) Unwatch(child);
  }

  static bool HasFaded(const Node& node) {
    return std::ranges::any_of(
               node.Groups,
               [](const Group& one) { return !one.Group->IsAlive() || one.Group->Hides() != one.Hides; }) ||
           std::ranges::any_of(node.Children, &Surroundings::HasFaded);
  }

  static void Collect(const Node& node, std::vector<Beside>& others) {
    others.insert(others.end(), node.Own.begin(), node.Own.end());
    for (const Node& child : node.Children) Collect(child, others);
  }

  // Walks the object again where it or what stands above it changed since the last walk, or `isAnew`; of its children
  // only those under which something changed.
  void Update(Node& node, const SceneObject& root, const SceneObject& object, const Context& above,
              const Affine& toScreen, int depth, bool isAnew) const {
    object.LocalToWorld();
    const uint64_t version = object.WatchedVersion();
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

  // Whether a child of `object` may show: it is active, and a row of a scrolled list lies in the list's view.
  static bool Shows(const SceneObject& object, const SceneObject& child, const Context& above, const Context& below,
                    const Affine& toScreen) {
    if (!child.IsActiveSelf()) return false;
    return &object != above.RowsOf || !child.RectOf() || !below.Clip ||
           SpanOnScreen(child, *child.RectOf(), toScreen).Overlaps(*below.Clip);
  }

  void Walk(const SceneObject& root, const SceneObject& object, const Context& above, const Affine& toScreen,
            std::vector<Beside>& others, std::vector<Group>& groups) const {
    const auto below = Visit(root, object, above, toScreen, others, groups);
    if (!below) return;
    for (const auto& child : object.Children())
      if (Shows(object, *child, above, *below, toScreen)) Walk(root, *child, *below, toScreen, others, groups);
  }

  // Takes in what of the object's own lies beside the part; none when nothing below it can, as under a group that has
  // faded it out or in a canvas that has a place of its own in the order. Else what stands above its children.
  std::optional<Context> Visit(const SceneObject& root, const SceneObject& object, Context context,
                               const Affine& toScreen, std::vector<Beside>& others, std::vector<Group>& groups) const {
    if (&object == _target || &object == _arrow) return std::nullopt;
    Ref<ScrollRect> scroll;
    for (const Ref<Component>& component : object.Components()) {
      if (const auto group = As<CanvasGroup>(component)) {
        groups.push_back({group, group->Hides()});
        if (group->Hides()) return std::nullopt;
        context.Taps = context.Taps && (!group->IsEnabled() || group->BlocksRaycasts());
      } else if (const auto canvas = As<Canvas>(component);
                 canvas && &object != &root && canvas->IsEnabled() && canvas->OverrideSorting()) {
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
    for (const Ref<Component>& component : object.Components()) {
      if (!component->IsEnabled()) continue;
      if (const auto edge = As<InterfaceEdge>(component))
        consider(edge->OnScreen(toScreen), edge->IsPassing());
      else if (context.Taps && rect && Is<IPointerPressHandler>(component))
        consider(SpanOnScreen(object, *rect, toScreen), false);
    }
    if (scroll && scroll->Viewport() && scroll->Content()) {
      const auto viewport = scroll->Viewport();
      const Rect view = SpanOnScreen(*viewport->Owner(), *viewport, toScreen);
      context.Clip = context.Clip ? context.Clip->Intersection(view) : view;
      context.RowsOf = scroll->Content()->Owner().Get();
    }
    return context;
  }

  std::vector<Beside> _others;
  std::vector<Node> _roots;
  std::vector<Ref<Canvas>> _order;
  bool _hasOrder = false;
  uint64_t _orderChanges = 0;
  bool _isGathered = false;
  const SceneObject* _target = nullptr;
  const SceneObject* _arrow = nullptr;
  Rect _targetOnScreen;
  Rect _reach;
};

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

  void OnHide() override {
    _frames = {};
    _surroundings.Forget();
  }

  struct Stand {
    Vector2 Tip;  // On the screen, in pixels.
    float Degrees = 0;
  };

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

  // What a stand was chosen from, but for what lies beside the part: while it holds and nothing beside it changes, the
  // arrow keeps its stand.
  struct ChosenFrom {
    Rect Target;  // On the screen, in pixels, as are the tip and the screen.
    Vector2 OwnTip;
    float OwnDegrees = 0;
    float Scale = 0;
    Rect Arrow;
    Rect Screen;

    bool operator==(const ChosenFrom&) const = default;
  };

  // Whether `now` is `before` moved by `shift` pixels, to a hundredth of a pixel.
  static bool IsShifted(const ChosenFrom& now, const ChosenFrom& before, Vector2 shift) {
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
      const ChosenFrom from{.Target = SpanOnScreen(*target),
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
      _stand = Chosen{.Place = {_chosenFrom.OwnTip, _chosenFrom.OwnDegrees}};
      _moved = false;
    } else if (posed || _surroundings.MayHaveChanged()) {
      const float scale = _chosenFrom.Scale;
      const float reach = std::abs(*gap) + (InterfaceEdge::CLEARANCE_GAP * FURTHER_STEPS + ROOM_BESIDE) * scale +
                          std::max(_chosenFrom.Arrow.Min().Length(), _chosenFrom.Arrow.Max().Length()) * scale;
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
        _stand = Choose(_chosenFrom, *gap, _surroundings.Others(), _moved ? std::nullopt : _stand);
        _moved = false;
        _othersChanged = false;
      }
    }
    if (!_stand) return;
    const Vector3 at{_toWorld.ApplyToPoint({_stand->Place.Tip.X, _stand->Place.Tip.Y, 0}).XY(), Owner()->Position().Z};
    if ((Owner()->Position() - at).Length() > 1e-3f) Owner()->SetPosition(at);
    const Vector3 turn{0, 0, _stand->Place.Degrees};
    if (Owner()->LocalEulerAngles() != turn) Owner()->SetLocalEulerAngles(turn);
  }

  static std::vector<Rect> Passing(const std::vector<Beside>& others) {
    std::vector<Rect> passing;
    for (const auto& [onScreen, isPassing] : others)
      if (isPassing) passing.push_back(onScreen);
    return passing;
  }

  // A point of the part's outline, as round as its button, seen from its middle along `along`.
  static Vector2 Outline(const Rect& part, Vector2 along) {
    const Vector2 half = part.Size() * 0.5f;
    const Vector2 stretched{along.X / std::max(half.X, 1e-3f), along.Y / std::max(half.Y, 1e-3f)};
    return part.Center() + along * (1 / std::max(stretched.Length(), 1e-6f));
  }

  // How far out from the part's outline the content's pivot stands, in pixels; none for a pivot that content has put
  // elsewhere than at a side or corner of its part, which keeps its place.
  static std::optional<float> GapBeside(const ChosenFrom& from) {
    const Vector2 ownAlong = Along(from.OwnDegrees);
    const Vector2 ownOffset = from.OwnTip - Outline(from.Target, ownAlong);
    const float gap = Dot(ownOffset, ownAlong);
    const float slack = SIDE_SLACK * from.Scale;
    if ((ownOffset - ownAlong * gap).Length() > slack || std::abs(gap) > slack) return std::nullopt;
    return gap;
  }

  // A stand, and how much it covers of what stays beside the part and of what passes.
  struct Chosen {
    Stand Place;
    int Lasting = 0;
    int Passing = 0;
  };

  // The content's stand, when it is clear; else the clear one of the nearest turn, ties going towards the middle of
  // the screen; else where it covers least. The stand `kept` stays while it covers no more than when it was chosen: an
  // arrow that left its stand for a notice that came out over it does not come back once the notice has gone, nor
  // leave again when it next comes.
  static Chosen Choose(const ChosenFrom& from, float gap, const std::vector<Beside>& others,
                       const std::optional<Chosen>& kept) {
    const Rect& screen = from.Screen;
    const float clearance = InterfaceEdge::CLEARANCE_GAP * from.Scale;
    const float room = ROOM_BESIDE * from.Scale;
    const Rect& arrow = from.Arrow;
    std::vector<Beside> held;
    for (const auto& [other, isPassing] : others)
      held.push_back(
          {Rect::FromMinMax(other.Min() - Vector2{room, room}, other.Max() + Vector2{room, room}), isPassing});
    // How much of the arrow's rectangle, sampled across it, lies over another or within the clearance of the screen's
    // edge, and how many corners of the others, kept at their room, lie within it: over what stays, and over what
    // passes.
    struct Cover {
      int Lasting = 0;
      int Passing = 0;
      int Total() const { return Lasting + Passing; }
    };
    const auto covered = [&](const Stand& stand) {
      const Vector2 along = Along(stand.Degrees);
      const Vector2 across{along.Y, -along.X};
      Cover cover;
      const auto count = [&](const Beside& one, int times) {
        (one.IsPassing ? cover.Passing : cover.Lasting) += times;
      };
      constexpr int STEPS = 10;
      for (int j = 0; j <= STEPS; ++j) {
        const float y = arrow.Y + arrow.Height * static_cast<float>(j) / STEPS;
        for (int i = 0; i <= STEPS; ++i) {
          const float x = arrow.X + arrow.Width * static_cast<float>(i) / STEPS;
          const Vector2 point = stand.Tip + (across * x + along * y) * from.Scale;
          const bool inside = point.X >= screen.X + clearance && point.Y >= screen.Y + clearance &&
                              point.X <= screen.Max().X - clearance && point.Y <= screen.Max().Y - clearance;
          cover.Lasting += inside ? 0 : OFF_SCREEN_WEIGHT;
          for (const Beside& one : held)
            if (one.OnScreen.Contains(point)) count(one, 1);
        }
      }
      for (const Beside& one : held) {
        const Rect& box = one.OnScreen;
        for (const Vector2 corner : {box.Min(), box.Max(), Vector2{box.X, box.Max().Y}, Vector2{box.Max().X, box.Y}}) {
          const float x = Dot(corner - stand.Tip, across) / from.Scale;
          const float y = Dot(corner - stand.Tip, along) / from.Scale;
          if (arrow.Contains({x, y})) count(one, 1);
        }
      }
      return cover;
    };
    if (kept) {
      const Cover cover = covered(kept->Place);
      if (cover.Lasting <= kept->Lasting && cover.Passing <= kept->Passing) return *kept;
    }
    // Nearest the content's turn first, then nearest the part, ties going towards the middle of the screen.
    struct Candidate {
      Stand Place;
      float Apart = 0;
      int Further = 0;
    };
    const Stand own{from.OwnTip, from.OwnDegrees};
    std::vector<Candidate> candidates{{own}};
    for (float degrees = -180 + TURN_STEP; degrees <= 180; degrees += TURN_STEP)
      for (int further = 0; further <= FURTHER_STEPS; ++further) {
        const float apart = TurnApart(degrees, from.OwnDegrees);
        if (apart < 1 && further == 0) continue;
        const Vector2 along = Along(degrees);
        candidates.push_back(
            {{Outline(from.Target, along) + along * (gap + clearance * further), degrees}, apart, further});
      }
    std::sort(candidates.begin() + 1, candidates.end(), [&](const Candidate& one, const Candidate& other) {
      if (one.Apart != other.Apart) return one.Apart < other.Apart;
      if (one.Further != other.Further) return one.Further < other.Further;
      return (one.Place.Tip - screen.Center()).Length() < (other.Place.Tip - screen.Center()).Length();
    });
    std::optional<Chosen> best;
    int least = 0;
    for (const Candidate& candidate : candidates) {
      const Cover cover = covered(candidate.Place);
      if (cover.Total() == 0) return {candidate.Place, 0};
      if (!best || cover.Total() < least) {
        best = {candidate.Place, cover.Lasting, cover.Passing};
        least = cover.Total();
      }
    }
    return *best;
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
  // How far from its part's outline, in units of the layout, a pivot stands that points at the part.
  static constexpr float SIDE_SLACK = 12;
  // A sample of the arrow off the screen counts as much as one over this many others.
  static constexpr int OFF_SCREEN_WEIGHT = 4;
  // How far, in units of the layout, it stays from the other controls.
  static constexpr float ROOM_BESIDE = 4;

  Subscription _frames;
  std::optional<Chosen> _stand;
  ChosenFrom _chosenFrom;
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
