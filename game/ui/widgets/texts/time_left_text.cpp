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

}  // namespace Tidewell
