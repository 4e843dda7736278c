#include "engine/canvas/pointer/event_system.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/async/scope_guard.h"
#include "base/diagnostics/console.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

constexpr float DragThreshold = 10;

template <class Handler>
std::vector<Ref<Handler>> HandlersOn(const Ref<SceneObject>& object) {
  if (!object) return {};
  auto handlers = object->GetComponents<Handler>();
  std::erase_if(handlers, [](const auto& handler) { return !As<Component>(handler)->IsActiveAndEnabled(); });
  return handlers;
}

template <class Handler>
Ref<SceneObject> NearestWith(Ref<SceneObject> object) {
  while (object && HandlersOn<Handler>(object).empty()) object = object->Parent();
  return object;
}

// The event is a copy, because a handler may change the gesture.
template <class Handler>
void Tell(const Ref<SceneObject>& object, void (Handler::*hook)(const PointerEvent&), PointerEvent event) {
  for (const auto& handler : HandlersOn<Handler>(object)) RunReporting([&] { (*handler.*hook)(event); });
}

bool IsHitAt(const Canvas::Shown& shown, Vector3 world);
bool CameUpOverSince(const Ref<SceneObject>& hit, TimeSpan since);

// No group above it lets the pointer pass through, as a popup's does while it closes.
bool TakesPointer(Ref<SceneObject> object) {
  for (; object; object = object->Parent())
    if (const auto group = object->GetComponent<CanvasGroup>(); group && !group->BlocksRaycasts()) return false;
  return true;
}

RaycastResult TopmostAt(Vector2 screen) {
  auto hits = EventSystem::RaycastAll(screen);
  return hits.empty() ? RaycastResult{} : std::move(hits.front());
}

// What one pointer is doing. Between events it holds the scene only weakly.
class Gesture {
public:
  Gesture() = default;
  explicit Gesture(Vector2 position) : _position(position) {}

  void Move(int pointer, Vector2 position) {
    const Vector2 delta = position - std::exchange(_position, position);
    PointerEvent event = Snapshot(pointer);
    event.Delta = delta;
    Hover(event);
    if (!_dragged) return;
    if (!_isDragging && Distance(position, _pressPosition) >= DragThreshold) BeginDrag(event);
    event.IsDragging = true;
    if (_isDragging) Tell(_dragged.Lock(), &IDragHandler::OnDrag, event);
  }

  void Press(int pointer) {
    _isClickCancelled = false;
    _pressPosition = _position;
    _pressTime = Time::GameTime();
    _pressRealTime = Time::RealTime();
    const Ref<SceneObject> hit = TopmostAt(_position).Target;
    _pressHit = EventSystem::IsHeldOff(hit) ? nullptr : hit;
    const PointerEvent event = Snapshot(pointer);
    Hover(event);
    _pressed = NearestWith<IPointerPressHandler>(_pressHit.Lock());
    _dragged = NearestWith<IDragHandler>(_pressHit.Lock());
    EventSystem::OnAnyPress().InvokeReporting(event);
    Tell(_pressed.Lock(), &IPointerPressHandler::OnPointerDown, event);
  }

  void Release(int pointer) {
    PointerEvent event = Snapshot(pointer);
    const Ref<SceneObject> pressed = std::exchange(_pressed, nullptr).Lock();
    const Ref<SceneObject> dragged = std::exchange(_dragged, nullptr).Lock();
    const bool wasDragging = std::exchange(_isDragging, false);
    Tell(pressed, &IPointerPressHandler::OnPointerUp, event);
    // A finger that stayed where it pressed taps what it pressed, though that has moved from under it meanwhile, as a
    // bubble does that the camera is still bringing into view, or though something has come up over it since by itself
    // and not yet settled, as a level's gift over the boat's button: the press was meant for what the player saw
    // there. One that lifts over anything else taps nothing.
    const Ref<SceneObject> over = event.CurrentRaycast.Target;
    const bool stayed = !wasDragging && (!over || CameUpOverSince(over, _pressRealTime)) &&
                        Distance(_position, _pressPosition) < DragThreshold && Alive(pressed) &&
                        pressed->IsActiveInHierarchy() && TakesPointer(pressed);
    if (!std::exchange(_isClickCancelled, false) &&
        (stayed || pressed == NearestWith<IPointerPressHandler>(event.CurrentRaycast.Target)))
      Tell(pressed, &IPointerPressHandler::OnPointerClick, event);
    if (wasDragging) Tell(dragged, &IDragHandler::OnEndDrag, event);

    // Only the mouse still hovers once it has let go.
    event.CurrentRaycast = {};
    if (pointer != 0) Hover(event);
  }

  void Scroll(Vector2 notches) {
    PointerEvent event = Snapshot(0);
    event.ScrollDelta = notches;
    Tell(NearestWith<IScrollHandler>(event.CurrentRaycast.Target), &IScrollHandler::OnScroll, event);
  }

  void CancelClick() { _isClickCancelled = true; }
  bool IsDragging() const { return _isDragging; }

  // The press ends here, as a release that lands nowhere: what it pressed and what it dragged hear of it now, and the
  // real release later reaches nobody.
  void Cancel(int pointer) {
    PointerEvent event = Snapshot(pointer);
    event.CurrentRaycast = {};
    const Ref<SceneObject> pressed = std::exchange(_pressed, nullptr).Lock();
    const Ref<SceneObject> dragged = std::exchange(_dragged, nullptr).Lock();
    _isClickCancelled = true;
    Tell(pressed, &IPointerPressHandler::OnPointerUp, event);
    if (std::exchange(_isDragging, false)) Tell(dragged, &IDragHandler::OnEndDrag, event);
  }

  void HandOver(int pointer, const Ref<SceneObject>& receiver) {
    _dragged = NearestWith<IDragHandler>(receiver);
    BeginDrag(Snapshot(pointer));
  }

private:
  PointerEvent Snapshot(int pointer) const {
    PointerEvent event{
        .PointerId = pointer, .Position = _position, .PressPosition = _pressPosition, .PressTime = _pressTime};
    event.CurrentRaycast = TopmostAt(_position);
    event.IsDragging = _isDragging;
    if (const auto canvas = Alive(_pressHit) ? Canvas::Of(*_pressHit.Lock()) : nullptr)
      event.PressRaycast = {_pressHit.Lock(), canvas->ScreenToWorld(_pressPosition), canvas->WorldCamera()};
    return event;
  }

  // A press that turns into another object's drag is no click.
  void BeginDrag(PointerEvent event) {
    event.IsDragging = _isDragging = true;
    if (_pressed.Lock() != _dragged.Lock())
      Tell(std::exchange(_pressed, nullptr).Lock(), &IPointerPressHandler::OnPointerUp, event);
    Tell(_dragged.Lock(), &IDragHandler::OnBeginDrag, event);
  }

  void Hover(const PointerEvent& event) {
    std::vector<Ref<SceneObject>> now;
    for (Ref<SceneObject> object = event.CurrentRaycast.Target; object; object = object->Parent())
      now.push_back(object);
    const auto before = std::exchange(_hovered, {now.begin(), now.end()});
    for (const auto& object : before)
      if (std::ranges::count(now, object.Lock()) == 0) Tell(object.Lock(), &IPointerHoverHandler::OnPointerExit, event);
    for (const auto& object : now)
      if (std::ranges::count(before, object, &Weak<SceneObject>::Lock) == 0)
        Tell(object, &IPointerHoverHandler::OnPointerEnter, event);
  }

  Vector2 _position;
  Vector2 _pressPosition;
  TimeSpan _pressTime{};
  TimeSpan _pressRealTime{};
  Weak<SceneObject> _pressHit;
  Weak<SceneObject> _pressed;
  Weak<SceneObject> _dragged;
  std::vector<Weak<SceneObject>> _hovered;
  bool _isDragging = false;
  bool _isClickCancelled = false;
};

struct Gestures final : EngineModule {
  // What the handlers of a gesture do answers the player.
  Gestures() {
    Listening += Input::OnPointerMove().Subscribe([this](int pointer, Vector2 to) {
      const Input::Answering answering;
      Of(pointer).Move(pointer, to);
    });
    Listening += Input::OnPointerButton().Subscribe([this](int pointer, bool isPressed) {
      const Input::Answering answering;
      if (isPressed) NoteThroughPress(pointer);
      if (!isPressed) {
        // The device already counts the finger as lifted; what it went through holds until its release has landed.
        const ScopeGuard releasing([this] { IsReleasing = false; });
        IsReleasing = true;
        Of(pointer).Release(pointer);
      }
      if (isPressed && IsEnabled) Of(pointer).Press(pointer);
    });
    Listening += Input::OnPointerCancel().Subscribe([this](int pointer) {
      const Input::Answering answering;
      Of(pointer).Cancel(pointer);
    });
    Listening += Input::OnWheel().Subscribe([this](Vector2 notches) {
      if (IsEnabled) Of(0).Scroll(notches);
    });
    for (int pointer = 0; pointer < Input::PointerCount; ++pointer)
      Of(pointer) = Gesture(Input::PointerPosition(pointer));
  }

  Gesture& Of(int pointer) { return ByPointer.at(static_cast<size_t>(pointer)); }

  // Whether rays pass through `hit` now.
  bool PassesThrough(const Ref<SceneObject>& hit) {
    if (!hit || PassedThrough.empty()) return false;
    const TimeSpan now = Time::RealTime();
    std::erase_if(PassedThrough, [&](const SeeThrough& through) {
      const bool held =
          through.TakenByPress && (Input::IsAnyPressed() || IsReleasing) && now < through.Until + EventSystem::SETTLING;
      return !through.Object.Lock() || (now >= through.Until && !held);
    });
    return std::ranges::any_of(PassedThrough, [&](const SeeThrough& through) {
      const Ref<SceneObject> object = through.Object.Lock();
      return object && hit->IsChildOf(*object);
    });
  }

  // A press that goes through something that has just come up keeps it see-through until the finger lets go, so that
  // its release lands where the press did.
  void NoteThroughPress(int pointer) {
    if (PassedThrough.empty()) return;
    const Vector2 position = Input::PointerPosition(pointer);
    const TimeSpan now = Time::RealTime();
    for (auto& through : PassedThrough) {
      const Ref<SceneObject> object = through.Object.Lock();
      if (!object || now >= through.Until) continue;
      for (const auto& [canvas, graphics] : EventSystem::ShownCanvases()) {
        const Vector3 world = canvas->ScreenToWorld(position);
        for (const Canvas::Shown& shown : graphics)
          if (shown.Item->Owner()->IsChildOf(*object) && IsHitAt(shown, world)) through.TakenByPress = true;
      }
    }
  }

  std::array<Gesture, Input::PointerCount> ByPointer;
  struct Hold {
    Weak<SceneObject> Object;
    TimeSpan Since;  // On the real clock, as Until.
    TimeSpan Until;
    std::vector<Weak<SceneObject>> LetThrough;
  };
  std::vector<Hold> HeldOff;
  // What rays pass through, as it has only just come up.
  struct SeeThrough {
    Weak<SceneObject> Object;
    TimeSpan Until;             // On the real clock.
    bool TakenByPress = false;  // A press began on it while it let presses through: it does until that lets go.
  };
  std::vector<SeeThrough> PassedThrough;
  Event<PointerEvent> AnyPress;
  Subscriptions Listening;
  bool IsEnabled = true;
  bool IsReleasing = false;
};

Gestures& AllGestures() { return Engine::Module<Gestures>(); }

bool IsHitAt(const Canvas::Shown& shown, Vector3 world) {
  if (!shown.BlocksRaycasts || !shown.Item->IsRaycastTarget()) return false;
  if (shown.Clip && !shown.Clip->Contains(world.XY())) return false;
  const Ref<RectTransform> rect = shown.Item->GetRect();
  return rect->WorldRect().Contains(world.XY()) &&
         rect->LocalRect().Contains(rect->Owner()->InverseTransformPoint(world).XY());
}

// `hit` lies in something that came up at `since` or later and has not yet settled. A press that began before it
// came found what lay beneath, not it.
bool CameUpOverSince(const Ref<SceneObject>& hit, TimeSpan since) {
  const TimeSpan now = Time::RealTime();
  return std::ranges::any_of(AllGestures().HeldOff, [&](const auto& hold) {
    const Ref<SceneObject> object = hold.Object.Lock();
    return object && hold.Since >= since && now < hold.Until && hit->IsChildOf(*object);
  });
}

}  // namespace

void EventSystem::Start() { AllGestures(); }

std::vector<EventSystem::ShownCanvas> EventSystem::ShownCanvases() {
  std::vector<ShownCanvas> canvases;
  for (const auto& canvas : Canvas::InDrawingOrder()) canvases.push_back({canvas, canvas->ShownGraphics()});
  return canvases;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) { return RaycastAll(screen, ShownCanvases()); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen, const std::vector<ShownCanvas>& canvases) {
  std::vector<RaycastResult> hits;
  for (const auto& [canvas, graphics] : canvases) {
    const Vector3 world = canvas->ScreenToWorld(screen);
    for (const Canvas::Shown& shown : graphics)
      if (IsHitAt(shown, world) && !AllGestures().PassesThrough(shown.Item->Owner()))
        hits.push_back({shown.Item->Owner(), world, canvas->WorldCamera()});
  }
  std::ranges::reverse(hits);
  return hits;
}

bool EventSystem::IsEnabled() { return AllGestures().IsEnabled; }

void EventSystem::SetEnabled(bool isEnabled) { AllGestures().IsEnabled = isEnabled; }

void EventSystem::HoldOffPresses(const Ref<SceneObject>& object, TimeSpan until,
                                 const std::vector<Ref<SceneObject>>& letThrough) {
  auto& held = AllGestures().HeldOff;
  const TimeSpan now = Time::RealTime();
  std::erase_if(held, [&](const auto& hold) { return hold.Until <= now || hold.Object.Lock() == object; });
  if (object && until > now) held.push_back({object, now, until, {letThrough.begin(), letThrough.end()}});
}

void EventSystem::LetPressesThrough(const Ref<SceneObject>& object, TimeSpan until) {
  auto& passed = AllGestures().PassedThrough;
  const TimeSpan now = Time::RealTime();
  // A press that went through it ends there all the same.
  const auto taken = std::ranges::find_if(passed, [&](const auto& through) {
    return through.Object.Lock() == object && through.TakenByPress && Input::IsAnyPressed();
  });
  const bool wasTaken = taken != passed.end();
  std::erase_if(passed, [&](const auto& through) { return through.Object.Lock() == object; });
  if (object && (until > now || wasTaken)) passed.push_back({object, std::max(until, now), wasTaken});
}

bool EventSystem::LetsPressesThrough(const Ref<SceneObject>& object) {
  return object && AllGestures().PassesThrough(object);
}

bool EventSystem::IsHeldOff(const Ref<SceneObject>& hit) {
  const TimeSpan now = Time::RealTime();
  if (!hit) return false;
  return std::ranges::any_of(AllGestures().HeldOff, [&](const auto& hold) {
    const Ref<SceneObject> object = hold.Object.Lock();
    if (hold.Until <= now || !object || !hit->IsChildOf(*object)) return false;
    return std::ranges::none_of(hold.LetThrough, [&](const Weak<SceneObject>& weak) {
      const Ref<SceneObject> through = weak.Lock();
      return through && hit->IsChildOf(*through);
    });
  });
}

Event<PointerEvent>& EventSystem::OnAnyPress() { return AllGestures().AnyPress; }

void EventSystem::CancelClick(int pointer) { AllGestures().Of(pointer).CancelClick(); }

void EventSystem::HandOverDrag(int pointer, const Ref<SceneObject>& receiver) {
  AllGestures().Of(pointer).HandOver(pointer, receiver);
}

bool EventSystem::TakesDrags(const Ref<SceneObject>& object) { return NearestWith<IDragHandler>(object) != nullptr; }

bool EventSystem::IsDragging(int pointer) { return AllGestures().Of(pointer).IsDragging(); }

}  // namespace Tidewell
