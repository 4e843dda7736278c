/*
 * Turns pointer events on a model's parts into calls that show or hide a tooltip, with a different
 * gesture for each presenter. Handlers record the gesture's state, and the delayed coroutines they
 * start act on it later, by which time the pointer may have been released, dragged or pressed
 * again. So a delayed step either rechecks that state, is cancelled through a token, or carries a
 * decision taken before its wait.
 */
#include "game/ui/tooltips/tooltip_presenters.h"

#include "engine/canvas/pointer/event_system.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/location/input/pointer/pointer_components.h"

namespace Tidewell {

void HoverTooltipPresenter::HandleComponent(IClickable& part) {
  _compositeDisposable += part.PointerEnterEvent.Subscribe(this, [this](const PointerEvent& event) {
    if (!event.IsDragging) Enter();
  });
  _compositeDisposable += part.PointerExitEvent.Subscribe(this, [this](const PointerEvent& event) {
    if (!event.IsDragging) Leave();
  });
}

void HoverTooltipPresenter::HandleComponent(IDraggable& part) {
  _compositeDisposable += part.BeginDragEvent.Subscribe(this, &HoverTooltipPresenter::Leave);
}

// A repeated enter while the tooltip is already wanted does not restart the delay.
void HoverTooltipPresenter::Enter() {
  if (!std::exchange(_needShowTarget, true))
    _operation.Run(Bind(this, &HoverTooltipPresenter::ShowAfterDelay)).Forget();
}

// Cancelling comes first so that a pending delay cannot show the tooltip after the hide. A second
// call finds the flag cleared and hides nothing.
void HoverTooltipPresenter::Leave() {
  _operation.Cancel();
  if (std::exchange(_needShowTarget, false)) HideTarget();
}

Task<> HoverTooltipPresenter::ShowAfterDelay(CancellationToken token) {
  if (co_await TaskUtility::CancellationDelay(FromSeconds(Delay), token)) ShowTarget();
}

void PressTooltipPresenter::HandleComponent(IClickable& part) {
  _compositeDisposable += part.PointerDownEvent.Subscribe(this, [this](const PointerEvent& event) {
    _pointerPressed = true;
    _pointer = event.PointerId;
    OnPress();
  });
  _compositeDisposable += part.PointerUpEvent.Subscribe(this, [this] {
    // During a drag the release is left to EndDragEvent, which does the hiding.
    if (_pointerDragging) return;
    _pointerPressed = false;
    OnRelease();
  });
}

void PressTooltipPresenter::HandleComponent(IDraggable& part) {
  _compositeDisposable += part.BeginDragEvent.Subscribe(this, [this] {
    _pointerDragging = true;
    // A hold still being timed then ends unshown: with a drag begun at 120 ms, ShowIfHeld finds no
    // press at 200 ms.
    _pointerPressed = false;
  });
  _compositeDisposable += part.EndDragEvent.Subscribe(this, [this] {
    _pointerDragging = _pointerPressed = false;
    HideTarget();
  });
}

void DelayedShowTooltipPresenter::OnPress() {
  // A release does not end the wait, so an earlier one must be cancelled here. Otherwise, after a
  // press at 0 ms, a release at 50 and a new press at 100, the first wait would show the tooltip
  // at 200, only 100 ms into the second press.
  _wait.CancelAndRenew();
  ShowIfHeld(_wait.Token()).Forget();
}

void DelayedShowTooltipPresenter::OnDispose() {
  _wait.Cancel();
  HideTarget();
}

Task<> DelayedShowTooltipPresenter::ShowIfHeld(CancellationToken token) {
  co_await Delay(200ms, token);
  if (!IsPressed()) co_return;
  // Whatever on the held part answers a click, a button too, hears none at the release.
  EventSystem::CancelClick(PressingPointer());
  ShowTarget();
}

void DelayedHideTooltipPresenter::OnPress() {
  _showTime = ITimeService::PreciseNow();
  ShowTarget();
}

Task<> DelayedHideTooltipPresenter::HideWhenSeen() {
  const TimeSpan least = _overrideLifetime > 0 ? FromSeconds(_overrideLifetime) : 50ms;
  // The wait is the full minimum, not the remainder: with a lifetime of 2 s, a release at 0.5 s
  // hides at about 2.5 s.
  if (ITimeService::PreciseNow() - _showTime < least) co_await Delay(least, Session::Token());
  HideTarget();
}

void LayoutTooltipPresenter::ShowTarget(ShowElementCallback callback) {
  // Toggle waits on the session's token, not the presenter's, so it can arrive here after
  // disposal.
  if (IsDisposed()) return;
  SimpleUiElementPresenter::ShowTarget(std::move(callback));
  if (_lifetime <= 0) return;
  // Showing again restarts the lifetime rather than leaving the older timer to cut it short.
  ReleaseTimer();
  _timer = Timer::Create(FromSeconds(_lifetime), Repeat::No, AutoStart::No);
  _timer->CompletedEvent.Subscribe(this, &LayoutTooltipPresenter::HideTarget).Detach();
  _timer->Start();
}

void LayoutTooltipPresenter::HideTarget() {
  // Read before the base class hides it; hiding an already hidden tooltip keeps the earlier frame.
  if (IsVisible()) _hiddenFrame = Time::FrameCount();
  SimpleUiElementPresenter::HideTarget();
  ReleaseTimer();
}

void LayoutTooltipPresenter::OnConstructed() {
  SimpleUiElementPresenter::OnConstructed();
  _compositeDisposable += TooltipAppearanceHandler::Guard(this, DEFAULT_FLAGS);
}

void LayoutTooltipPresenter::HandleComponent(IClickable& part) {
  const auto holder = As<IUIInteractionTypeHolder>(Model());
  const bool opensOnPress = holder && holder->InteractionType == UIInteractionType::PointerDown;
  // Whether the tooltip stood when the part was pressed: a press seen first elsewhere may have hidden it already, in
  // that very frame, and the tap that follows must not show it again.
  _compositeDisposable += part.PointerDownEvent.Subscribe(
      this, [this] { _shownAtPress = IsVisible() || _hiddenFrame == Time::FrameCount(); });
  _compositeDisposable +=
      (opensOnPress ? part.PointerDownEvent : part.PointerClickEvent).Subscribe(this, &LayoutTooltipPresenter::Toggle);
}

// The wait lets the same tap's messages pass, which would hide the tooltip again.
Task<> LayoutTooltipPresenter::Toggle() {
  // Decided before the wait, since the tooltip may be hidden during it. If a press in frame 500
  // hid it, _shownAtPress is true and the click a few frames later leaves it hidden.
  const bool hide = IsVisible() || std::exchange(_shownAtPress, false);
  co_await Delay(100ms, Session::Token());
  hide ? HideTarget() : ShowTarget();
}

void LayoutTooltipPresenter::ReleaseTimer() {
  // The field is emptied before the release, so a repeated call finds null and does nothing.
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

}  // namespace Tidewell
