/*
 * Lets a virtual list hold real elements only where its placeholders overlap the viewport.
 * ScrollTarget turns rebuilds of the list and moves of the scroll view into events, and
 * ScrollHandler answers both with the same pass over the placeholders. It also moves the content
 * to a chosen element on request. Apart from that, a layout message goes out each time the content
 * has travelled the length of an element.
 */
#include "game/ui/widgets/lists/scroll_target.h"

#include <cmath>

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/scene/rect_transforms.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/virtual_ui_element.h"

namespace Tidewell {

REGISTER_STORED(ScrollTarget);
REGISTER_STORED(ScrollHandler);

void ScrollTarget::Initialize() {
  // Without a list there is nothing to subscribe to, so the target raises neither of its scroll
  // and rebuild events.
  if (!_contentTarget) return Log::Error("[ScrollTarget] ScrollRect Content field should be of type 'ListTarget'.");
  _subscriptions +=
      _contentTarget->ListTargetUpdatedEvent.Subscribe(this, [this] { OnContentElementsUpdatedEvent.Invoke(); });
  _subscriptions += _scrollRect->OnValueChanged.Subscribe(this, &ScrollTarget::OnScrollRectValueChanged);
}

void ScrollTarget::OnValidate() {
  _scrollRect = Owner()->GetComponent<ScrollRect>();
  _contentTarget = _scrollRect->Content() ? _scrollRect->Content()->Owner()->GetComponent<ListTarget>() : nullptr;
}

// A placeholder comes into view long before the content has moved by a whole element, so every move is tested.
void ScrollTarget::OnScrollRectValueChanged() {
  // A plain list has no placeholders and stops here; this also makes the `at(0)` in
  // IsCrossedDeltaThreshold valid.
  if (_contentTarget->VirtualElements().empty()) return;
  OnScrolledEvent.Invoke();
  if (IsCrossedDeltaThreshold()) Message::Ui::Layout::Updated::Publish();
}

// Measures travel against the first placeholder and moves the reference point by at most one
// element per axis and call. With a height of 100 and a start at 0, content at 130 counts as
// crossed and the reference becomes 100; at 190 the difference is 90 and nothing happens; at 200
// it counts again.
bool ScrollTarget::IsCrossedDeltaThreshold() {
  const Vector2 size = _contentTarget->VirtualElements().at(0)->GetRect()->Size();
  const Vector2 delta = _contentTarget->GetRect()->AnchoredPosition() - _previousPosition;
  const auto step = [](float moved, float length) {
    return std::abs(moved) < length ? 0 : std::copysign(length, moved);
  };
  const Vector2 crossed{step(delta.X, size.X), step(delta.Y, size.Y)};
  // Advancing by the whole step and not to the current position carries the remainder, 30 in that
  // example, over to the next call.
  _previousPosition += crossed;
  return crossed != Vector2{};
}

void ScrollHandler::AddTarget(const Ref<ScrollTarget>& target) {
  BaseUiHandler::AddTarget(target);
  const auto update = [target] { UpdateVirtualElementActivity(*target); };
  const auto focus = [target](int index, Vector2 offset) { FocusOnElement(*target, index, offset); };
  WhileHeld(target, target->OnContentElementsUpdatedEvent.Subscribe(update));
  WhileHeld(target, target->OnScrolledEvent.Subscribe(update));
  WhileHeld(target, target->OnElementFocusedEvent.Subscribe(focus));
}

// Those that have left go first, so that their elements are there for those that have come.
void ScrollHandler::UpdateVirtualElementActivity(const ScrollTarget& target) {
  if (!target.IsAlive() || !target.ContentTarget()) return;
  const Rect viewport = GetWorldRect(target.GetScrollRect()->Viewport());
  // A copy, so that the loops are not disturbed if a rebuild empties the list's own vector.
  const auto placeholders = target.ContentTarget()->VirtualElements();
  // Placeholders that stay on one side get the same call again at every move, so Activate and
  // Deactivate have to bear repetition.
  for (const auto& placeholder : placeholders)
    if (!viewport.Overlaps(GetWorldRect(placeholder->GetRect()))) placeholder->Deactivate();
  for (const auto& placeholder : placeholders)
    if (viewport.Overlaps(GetWorldRect(placeholder->GetRect()))) placeholder->Activate();
}

void ScrollHandler::FocusOnElement(const ScrollTarget& target, int elementIndex, Vector2 offset) {
  const Ref<ListTarget> list = target.ContentTarget();
  if (list->Elements().empty()) return;
  // An index out of range goes to the nearest end: with 10 elements, 15 becomes 9 and -1 becomes
  // 0.
  const auto element = list->Elements().at(Clamp(elementIndex, 0, static_cast<int>(list->Elements().size()) - 1));
  // The element's local position is read next and is only right once the layout is up to date.
  Layout::RebuildImmediate(list->Owner());

  // Nothing would bring the content back along an axis that does not scroll.
  const Vector2 wanted = -element->GetSceneObject()->LocalPosition().XY() - offset;
  Vector2 position = list->GetRect()->AnchoredPosition();
  for (const Axis axis : EnumValues<Axis>())
    if (target.GetScrollRect()->Scrolls(axis)) position = WithAlong(position, axis, Along(wanted, axis));
  list->GetRect()->SetAnchoredPosition(position);
  // Run directly, so the elements at the new place are there without waiting for a scroll event.
  UpdateVirtualElementActivity(target);
}

}  // namespace Tidewell
