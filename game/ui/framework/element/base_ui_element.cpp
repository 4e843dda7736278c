#include "game/ui/framework/element/base_ui_element.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "base/async/when.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/method_call.h"
#include "engine/scene/rect_transform.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/math/math_utility.h"
#include "game/core/math/vector_utility.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/behaviours/popup_behaviours.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/element_components.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {
namespace {

// How near the rounded corner of its bubble a tail may go.
constexpr float TAIL_INSET = 14;
// How many times its own length a tail may lean out towards an item off the screen.
constexpr float TAIL_REACH_OFF_SCREEN = 3;

// The bubbles, each listed when it is first placed; a dozen or so stand at once.
struct ClearKeepers final : EngineModule {
  std::vector<Weak<UiElementCore>> Listed;
  int Together = 0;  // The PlacingTogether scopes open now.
  // Where those that stand where they follow were last placed, each grown by the interface's gap: kept from one pan
  // to the next, so that asking whether any lands on another allocates nothing.
  std::vector<Rect> Standing;
  std::vector<Rect> Staying;  // Where those that stay stand on the screen, as a whole.
  void Stop() override {
    Listed.clear();
    Standing.clear();
    Staying.clear();
  }
};

ClearKeepers& Keepers() { return Engine::Module<ClearKeepers>(); }

bool Holds(const Rect& outer, const Rect& inner) {
  constexpr float SLACK = 0.5f;
  return inner.X >= outer.X - SLACK && inner.Y >= outer.Y - SLACK && inner.Max().X <= outer.Max().X + SLACK &&
         inner.Max().Y <= outer.Max().Y + SLACK;
}

Rect Grown(const Rect& rect, float by) { return {rect.X - by, rect.Y - by, rect.Width + 2 * by, rect.Height + 2 * by}; }

}  // namespace

UiElementCore::PlacingTogether::PlacingTogether() { ++Keepers().Together; }

UiElementCore::PlacingTogether::~PlacingTogether() {
  if (--Keepers().Together == 0) PlaceClearOfEachOther();
}

void UiElementCore::SetContext(const Ref<IUiContext>& context) { _context = context; }

void UiElementCore::SetAndUpdateModel(const Ref<IUiElementModel>& model) {
  SetModel(model);
  _modelUpdates = model->ModelUpdatedEvent.Subscribe(this, &UiElementCore::OnModelUpdated);
}

void UiElementCore::OnAwake() {
  const auto marks = Owner()->GetComponent<MarkTarget>();
  (marks ? marks : Owner()->AddComponent<MarkTarget>())->AddMark(TypeName());
}

Task<> UiElementCore::ShowSequence(bool isVisible) {
  _canvasGroup = Owner()->GetComponent<CanvasGroup>();
  _animations.clear();
  if (_behaviour) _behaviour->Create();
  co_await OnPreCreateElement();

  if (const auto model = BaseModel()) {
    _modelUpdates = model->ModelUpdatedEvent.Subscribe(this, &UiElementCore::OnModelUpdated);
    model->OnShow.Invoke();
  }
  OnShow();
  co_await SetVisible(false, true);
  co_await InitializeFragments();
  _cancellation = CancellationSource::Linked(Lifetime());
  co_await OnCreateElement();

  CollectAnimations();
  co_await SetVisible(isVisible, !isVisible);
}

Task<> UiElementCore::InitializeFragments() {
  std::vector<Task<>> starts;
  for (const auto& fragment : _uiFragments) starts.push_back(fragment->Initialize());
  return WhenAll(std::move(starts));
}

Task<> UiElementCore::OnCreateElement() {
  const auto model = BaseModel();
  if (model && !model->RootLocationItemUid.empty())
    Message::LocationItem::HidePointer::Publish(model->RootLocationItemUid);
  return {};
}

void UiElementCore::CollectAnimations() {
  _animations = Where(EnumerateComponents<IUIAnimation, IUiElement>(*Owner(), true, true),
                      [](const Ref<IUIAnimation>& animation) { return animation->IsControllable(); });
}

Task<> UiElementCore::HideSequence(bool immediate) {
  SetInteractableInternal(false);
  co_await OnPreDestroyElement();
  LeaveModel();
  _engineEvents.Clear();

  if (immediate) {
    SetAlpha(0);
    OnInvisible();
  } else {
    co_await SetVisibleWithCheck(false, false);
  }

  _animations.clear();
  for (const auto& fragment : _uiFragments) fragment->Release();
  _cancellation.Cancel();
  co_await OnDestroyElement();
  OnHide();
  _canvasGroup = nullptr;
}

void UiElementCore::LeaveModel() {
  _modelUpdates.Reset();
  try {
    if (const auto model = BaseModel()) model->OnHide.Invoke();
  } catch (const std::exception& error) {
    Log::Error("IUiElement.Hide(): Model.OnHide invoke exception!" + DescribeFailure(this, error));
  }
}

void UiElementCore::Hide() { HideElementCommand(BaseModel()).Execute().Forget(); }

Task<> UiElementCore::SetVisibleWithCheck(bool isVisible, bool force) {
  if (_isVisible != isVisible) return SetVisible(isVisible, force);
  SetAlpha(isVisible ? 1 : 0);
  return {};
}

Task<> UiElementCore::SetVisible(bool isVisible, bool force) {
  _isVisible = isVisible;
  OnSetVisible(isVisible, force);
  const bool fades = FadesItself(isVisible);
  if (isVisible) {
    if (!fades) SetAlpha(1);
    co_await UiAnimationExtensions::Show(_animations, force);
  } else {
    co_await UiAnimationExtensions::Hide(_animations, force);
    if (!fades) SetAlpha(0);
  }
  SetInteractableInternal(isVisible);
  isVisible ? OnVisible() : OnInvisible();
}

bool UiElementCore::FadesItself(bool isVisible) const {
  for (const auto& animation : _animations) {
    const auto fade = As<IVisibilityAnimation>(animation);
    if (Alive(fade) && fade->GetSceneObject() == Owner() && (isVisible ? fade->ShowEnabled() : fade->HideEnabled()))
      return true;
  }
  return false;
}

void UiElementCore::SetAlpha(float alpha) {
  if (Alive(_canvasGroup)) _canvasGroup->SetAlpha(alpha);
}

void UiElementCore::SetInteractableInternal(bool interactable) {
  const auto behaviour = As<IUiInteractableBehaviour>(_behaviour);
  _isInteractable = behaviour ? behaviour->GetInteractable(interactable) : interactable;
  UpdateInteractable();
}

void UiElementCore::SetBlockRaycast(bool isBlocked) {
  _raycastIsBlocked = isBlocked;
  UpdateInteractable();
}

void UiElementCore::UpdateInteractable() {
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(_isVisible && TakesInput());
}

void UiElementCore::IgnoreBehaviourConditions(bool ignore) {
  if (const auto behaviour = As<NotificationPopupBehaviour>(_behaviour))
    behaviour->SetIgnoreConditions(ignore);
  else
    Log::Warning("Element has no Behaviour with conditions.");
}

void UiElementCore::UpdatePosition(const Ref<ICameraService>& cameraService) {
  const auto model = BaseModel();
  const Ref<IPivot> pivot = model->TryGetPivot ? model->TryGetPivot() : model->Pivot();
  if (const auto onScreen = UpdatePosition(*Owner(), pivot, cameraService, model->PivotOffset))
    KeepClearOfInterface(*onScreen);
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
  if (!_keepsClearOfInterface) return;
  const auto rect = GetRect();
  const auto canvas = Canvas::Of(*Owner());
  if (!rect || !canvas) return;
  const auto root = canvas->RootCanvas();
  const float scale = root->ScaleFactor();
  const Rect local = rect->LocalRect();
  const auto around = [&](Vector2 point) {
    return Rect::FromMinMax(point + local.Min() * scale, point + local.Max() * scale);
  };
  const Rect screen = Screen::Area();
  const Vector2 gap = Vector2{InterfaceEdge::CLEARANCE_GAP, InterfaceEdge::CLEARANCE_GAP} * scale;
  // The screen's edge stops it the interface's gap away, as the buttons and counters do.
  const Rect inside{screen.X + gap.X, screen.Y + gap.Y, std::max(0.0f, screen.Width - 2 * gap.X),
                    std::max(0.0f, screen.Height - 2 * gap.Y)};
  const Vector2 onEdge = GetClamped(anchor, screen);
  const Rect atEdge = around(onEdge);
  const Vector2 intoScreen{std::max(0.0f, inside.X - atEdge.X) - std::max(0.0f, atEdge.Max().X - inside.Max().X),
                           std::max(0.0f, inside.Y - atEdge.Y) - std::max(0.0f, atEdge.Max().Y - inside.Max().Y)};
  const Rect placed = around(onEdge + intoScreen);
  const Vector2 shift = around(anchor).Overlaps(screen)
                            ? onEdge + intoScreen - anchor + InterfaceEdge::ClearanceShift(placed, gap)
                            : Vector2{};
  _slide = _shift = shift;
  _onScreen = around(anchor + shift);
  const ClearKeepers& keepers = Keepers();
  PlaceAt(shift, *root);
  if (shift == Vector2{} || keepers.Together > 0 || !_onScreen.Overlaps(screen)) return;
  std::vector<Rect> others;
  for (const Standing& other : StandingOnScreen())
    if (keepers.Listed[other.Index].Lock().Get() != this) others.push_back(other.OnScreen);
  SlideClearOf(others);
}

void UiElementCore::PlaceAt(Vector2 shift, const Canvas& root) {
  const float scale = root.ScaleFactor();
  if (const auto tail = Alive(_tail) ? _tail->GetRect() : nullptr) {
    // The tail hangs from its top. It slides along the bubble's foot to stand over what the bubble follows; where the
    // bubble went further than that, it leans and reaches down to it, so that a bubble slid aside still points at its
    // own item and not at the one it now stands over.
    if (_tailLength == 0) _tailLength = tail->LocalRect().Height;
    const Vector2 followed = Vector2{-shift.X, -shift.Y} / scale;
    const float room = std::max(0.0f, _onScreen.Width / scale / 2 - tail->LocalRect().Width / 2 - TAIL_INSET);
    const Vector2 top{std::clamp(followed.X, -room, room), tail->AnchoredPosition().Y};
    tail->SetAnchoredPosition(top);
    const Vector2 reach = followed - top;
    const bool leans = std::abs(reach.X) > 1 || std::abs(reach.Y + _tailLength) > 1;
    // An item beyond the screen's edge is only pointed towards: a tail that ran all the way to it would cross the map.
    const float length = Screen::Area().Contains(_anchorOnScreen)
                             ? reach.Length()
                             : std::min(reach.Length(), TAIL_REACH_OFF_SCREEN * _tailLength);
    tail->SetSize({tail->LocalRect().Width, leans ? std::max(_tailLength, length) : _tailLength});
    _tail->SetLocalEulerAngles({0, 0, leans ? ToDegrees(std::atan2(reach.X, -reach.Y)) : 0});
    // Reaching up to an item above the bubble, it passes behind the bubble and comes out over its top edge, instead
    // of lying across the bubble's own picture.
    if (_tailOrder < 0) _tailOrder = _tail->SiblingIndex();
    if (const int order = reach.Y > 0 ? 0 : _tailOrder; _tail->SiblingIndex() != order) _tail->SetSiblingIndex(order);
  }
  if (shift == Vector2{}) return;
  const Vector3 moved = root.ScreenToWorld(_anchorOnScreen + shift);
  Owner()->SetPosition({moved.XY(), Owner()->Position().Z});
}

// Each way it goes on past the elements it lands on, and past the interface where that sends it further the same way or
// aside, a few times at most; a way on which the interface sends it back, or that leaves the screen, is not taken.
// Besides one that slid off the interface, this places one that stands where it follows and lands on another.
void UiElementCore::SlideClearOf(const std::vector<Rect>& others) {
  const auto canvas = Canvas::Of(*Owner());
  if (!canvas || others.empty()) return;
  const auto root = canvas->RootCanvas();
  const float gap = InterfaceEdge::CLEARANCE_GAP * root->ScaleFactor();
  // One placed just the gap away is clear of it.
  const auto landsOn = [&](const Rect& rect, const Rect& other) { return Grown(rect, gap - 0.5f).Overlaps(other); };
  if (std::ranges::none_of(others, [&](const Rect& other) { return landsOn(_onScreen, other); })) return;

  const Rect screen = Screen::Area();
  std::optional<Vector2> best;
  for (const Vector2 way : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
    // One that stands where it follows does not go down over its own item, its tail turned up into it.
    if (_slide == Vector2{} && way.Y < 0) continue;
    Rect moved = _onScreen;
    bool isClear = false;
    constexpr int MAX_ROUNDS = 6;
    for (int round = 0; round < MAX_ROUNDS && !isClear; ++round) {
      float push = 0;
      for (const Rect& other : others) {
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
    if (!best || further.SquaredLength() < best->SquaredLength()) best = further;
  }
  if (!best) return;
  _onScreen = {_onScreen.X + best->X, _onScreen.Y + best->Y, _onScreen.Width, _onScreen.Height};
  _shift += *best;
  PlaceAt(_shift, *root);
}

// Only what stands on the screen counts: of a town's many bubbles, most are away from the view.
std::vector<UiElementCore::Standing> UiElementCore::StandingOnScreen() {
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
    if (!element || !element->_isVisible) continue;
    if (element->_keepsClearOfInterface) {
      if (element->_onScreen.Overlaps(screen) && element->Owner()->IsActiveInHierarchy())
        standing.push_back({index, element->_onScreen, element->_slide != Vector2{}});
      continue;
    }
    // Of one that stays, the parts it draws: a factory's panel is its strip of products and its queue, with the
    // factory showing between them. Whether it stands on the screen at all is asked first, from the point it follows.
    const auto rect = element->GetRect();
    if (!rect) continue;
    if (!root) {
      const auto canvas = Canvas::Of(*element->Owner());
      if (!canvas) continue;
      root = canvas->RootCanvas();
      toScreen = root->WorldToScreenTransform();
      scale = root->ScaleFactor();
    }
    const Vector2 at = element->_anchorOnScreen;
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
  const auto standsAside = [&](const Weak<UiElementCore>& weak) {
    const Ref<UiElementCore> element = weak.Lock();
    return element && element->_isVisible && element->_slide != Vector2{} && element->_onScreen.Overlaps(screen);
  };
  // Without one aside, the boxes of those that stand where they follow are looked at, against each other and against
  // those that stay, in one pass over the list.
  const auto anyLandsOnAnother = [&] {
    ClearKeepers& keepers = Keepers();
    std::vector<Rect>& standing = keepers.Standing;
    std::vector<Rect>& staying = keepers.Staying;
    standing.clear();
    staying.clear();
    const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale() - 0.5f;
    float scale = 0;  // Of the root canvas that the bubbles share, asked once.
    for (const auto& weak : listed) {
      const Ref<UiElementCore> element = weak.Lock();
      if (!element || !element->_isVisible) continue;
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
        const Vector2 at = element->_anchorOnScreen;
        const Rect local = rect->LocalRect();
        const Vector2 around = local.Size() / 2;
        const Rect whole = Rect::FromMinMax(at + (local.Min() - around) * scale, at + (local.Max() + around) * scale);
        if (whole.Overlaps(screen)) staying.push_back(whole);
        continue;
      }
      if (!element->_onScreen.Overlaps(screen)) continue;
      const Rect grown = Grown(element->_onScreen, gap);
      if (std::ranges::any_of(standing, [&](const Rect& other) { return other.Overlaps(grown); })) return true;
      standing.push_back(grown);
    }
    return std::ranges::any_of(staying, [&](const Rect& stays) {
      return std::ranges::any_of(standing, [&](const Rect& other) { return other.Overlaps(stays); });
    });
  };
  const auto anyMustMove = [&] { return std::ranges::any_of(listed, standsAside) || anyLandsOnAnother(); };
  if (!anyMustMove()) return;
  std::vector<Standing> standing = StandingOnScreen();
  std::vector<char> keepsClear;  // Of each entry: it makes way; a part of one that stays does not.
  keepsClear.reserve(standing.size());
  for (const Standing& one : standing) {
    const Ref<UiElementCore> element = listed[one.Index].Lock();
    keepsClear.push_back(element && element->_keepsClearOfInterface);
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
    if (!landsOnAny) continue;
    std::vector<Rect> before;
    for (size_t other = 0; other < standing.size(); ++other)
      if (other != at && isBefore(other, one.Index)) before.push_back(standing[other].OnScreen);
    const Ref<UiElementCore> element = listed[one.Index].Lock();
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

void UiElementCore::RegisterElement(const Ref<IUiElement>& element, const Ref<SceneObject>& target) {
  element->GetSceneObject()->SetParent(target, KeepWorldPose::No);
  GetContext()->RegisterElement(element, true, this).Forget();
}

void UiElementCore::UnregisterElement(const Ref<IUiElement>& element) {
  Await(GetContext()->UnregisterElement(element, this, false).WithToken(Session::Token()),
        [element] { DestroyElement(element); });
}

REGISTER_STORED(UiElementCore);
REGISTER_METHOD(UiElementCore, Hide);
REGISTER_STORED(SimpleUiElement);

}  // namespace Tidewell
