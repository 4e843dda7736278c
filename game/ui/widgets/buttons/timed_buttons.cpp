/*
 * Varies the plain button by time and detail: one drops slow clicks, one repeats while held, one
 * passes the event on.
 */
#include "game/ui/widgets/buttons/timed_buttons.h"

#include "engine/loop/time.h"
#include "engine/loop/waits.h"

namespace Tidewell {

REGISTER_STORED(CustomButton);
REGISTER_STORED(LongTapButton);
REGISTER_STORED(ExtendedButton);

void CustomButton::OnPointerDown(const PointerEvent& event) {
  Button::OnPointerDown(event);
  _lastPointerDownTime = Time::GameTime();
}

void CustomButton::OnPointerClick(const PointerEvent& event) {
  // Measured from the press: 150 ms counts as a click, exactly 200 ms no longer does.
  if (Time::GameTime() - _lastPointerDownTime < 200ms) Button::OnPointerClick(event);
}

void LongTapButton::OnPointerDown(const PointerEvent& event) {
  Button::OnPointerDown(event);
  // Ends a loop left from an earlier press, so that only one repeats.
  _tokenSource.CancelAndRenew();
  Repeat(_tokenSource.Token()).Forget();
}

void LongTapButton::OnPointerUp(const PointerEvent& event) {
  _tokenSource.CancelAndRenew();
  Button::OnPointerUp(event);
}

void LongTapButton::OnDisable() {
  // A button disabled while held may get no release, so the loop is stopped here too.
  _tokenSource.CancelAndRenew();
  Button::OnDisable();
}

Task<> LongTapButton::Repeat(CancellationToken token) {
  // Held for 550 ms, it presses at 300, 400 and 500 ms. Only cancelling the token ends the loop.
  for (TimeSpan wait = 300ms;; wait = 100ms) {
    co_await Delay(wait, token);
    Press();
  }
}

void ExtendedButton::OnPointerClick(const PointerEvent& event) {
  Button::OnPointerClick(event);
  OnExtendedClick.Invoke(event);
}

}  // namespace Tidewell
