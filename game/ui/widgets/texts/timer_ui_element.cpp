/*
 * Keeps a timer's remaining time written in a text while the tick subscription is held.
 */
#include "game/ui/widgets/texts/timer_ui_element.h"

#include "game/core/timers/timer.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

REGISTER_STORED(TimerUiElement);

void TimerUiElement::Initialize(const Ref<Timer>& timer) {
  // A null timer leaves an earlier countdown running.
  if (timer) _ticks = ShowCountdown(_timerText, timer);
}

void TimerUiElement::Release() { _ticks.Reset(); }

}  // namespace Tidewell
