#include "game/location/interface/location_timer_element.h"

#include "game/core/timers/timer.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Task<> LocationTimerElement::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  _timer = Timer::Create(Model() ? Model()->LocationEndTime : DateTime{});
  _ticks = _timer->TickEvent.Subscribe(this, &LocationTimerElement::OnTimerTick);
  OnTimerTick();
}

void LocationTimerElement::OnTimerTick() {
  if (_timerText && _timer)
    _timerText->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(_timer->TimeLeft()));
}

// The timer runs out on its own.
Task<> LocationTimerElement::OnDestroyElement() {
  _ticks = {};
  return BaseUiElement::OnDestroyElement();
}

REGISTER_STORED(LocationTimerElement);

}  // namespace Tidewell
