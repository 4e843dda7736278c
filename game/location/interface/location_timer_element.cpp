/*
 * Creates a timer for the model's end time and ties it to the text until the element is destroyed.
 */
#include "game/location/interface/location_timer_element.h"

#include "game/core/timers/timer.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

Task<> LocationTimerElement::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  // Without a model the end is a default DateTime, so ShowCountdown still gets a timer.
  _timer = Timer::Create(Model() ? Model()->LocationEndTime : DateTime{});
  _ticks = ShowCountdown(_timerText, _timer);
}

// The timer runs out on its own.
Task<> LocationTimerElement::OnDestroyElement() {
  _ticks = {};
  return BaseUiElement::OnDestroyElement();
}

REGISTER_STORED(LocationTimerElement);

}  // namespace Tidewell
