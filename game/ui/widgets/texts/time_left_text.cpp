#include "game/ui/widgets/texts/time_left_text.h"

#include "game/core/global/localization_constants.h"
#include "game/core/timers/timer.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Subscription ShowTimeLeft(const Ref<TextTarget>& text, const Ref<Timer>& timer) {
  const auto timeLeft = [timer] {
    return LocalizationUtility::Durations().ToLocalizedTimeString(timer->TimeLeft(), 2);
  };
  text->AddContextTag({Global::Localization::Tags::TIME, timeLeft});
  return timer->TickEvent.Subscribe(text, &TextTarget::RefreshLocalization);
}

Subscription ShowCountdown(const Ref<TextTarget>& text, const Ref<Timer>& timer) {
  if (!text || !timer) return {};
  // The text owns the subscription, so it is there for each call; the timer is the one that ticks.
  const auto show = [target = &*text, weakTimer = Weak<Timer>(timer)] {
    if (const auto ticking = weakTimer.Lock())
      target->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(ticking->TimeLeft()));
  };
  show();
  return timer->TickEvent.Subscribe(text, show);
}

}  // namespace Tidewell
