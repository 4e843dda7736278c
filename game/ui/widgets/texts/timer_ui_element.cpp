#include "game/ui/widgets/texts/timer_ui_element.h"

#include "game/core/timers/timer.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(TimerUiElement);

void TimerUiElement::Initialize(const Ref<Timer>& timer) {
  if (!timer) return;
  _timer = timer;
  _ticks = timer->TickEvent.Subscribe(this, &TimerUiElement::OnTimerTick);
  OnTimerTick();
}

void TimerUiElement::Release() {
  _ticks.Reset();
  _timer = nullptr;
}

void TimerUiElement::OnTimerTick() const {
  if (_timer) _timerText->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(_timer->TimeLeft()));
}

}  // namespace Tidewell
