/*
 * Shows the time left and the share already passed, redrawn on the ticks of the model's timer.
 * Creation runs the base first, then waits for GetConfirmed, and only then sets up the presses,
 * the timers and the payment. Once the price is gone, the booster is withdrawn and the button
 * confirms by itself.
 */
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"

#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/interface/use_booster_button.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/speed_up/speed_up_base_skip_object.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

REGISTER_STORED(SpeedUpTimeBubble);

Task<> SpeedUpTimeBubble::OnCreateElement() {
  co_await SpeedUpBubble::OnCreateElement();
  const CancellationToken token = Token();
  const Ref<SpeedUpTimeBubbleModel> model = TimeModel();
  if (model->GetConfirmed) _confirmed = co_await model->GetConfirmed();
  // The bubble may have gone during the wait, and must not subscribe to anything after that.
  if (token.IsCancelled()) co_return;

  // HasPrice is asked anew on each call, so a price that drops to 0 while the bubble is up also
  // spares the second press.
  SpeedUpWidget()->Button->IsAutoConfirmed = Bind(this, [this] { return _confirmed || !HasPrice(); });
  BoosterButton()->SetIsAutoConfirmed(Bind(this, [this] { return _confirmed; }));
  if (model->LifetimeTimer) ShowLifeTime(model->LifetimeTimer);
  if (const Ref<Timer> timer = model->Timer()) {
    EngineEvents() += timer->TickEvent.Subscribe(this, &SpeedUpTimeBubble::OnTick);
    // Draws at once instead of waiting for the first tick. With no timer, nothing here writes the
    // progress or the cost.
    OnTick().Forget();
  }
  co_await ShowPayment(HasPrice());
}

void SpeedUpTimeBubble::ShowLifeTime(const Ref<Timer>& timer) {
  _lifeTimeText->Owner()->SetActive(true);
  EngineEvents() += ShowTimeLeft(_lifeTimeText, timer);
}

Task<> SpeedUpTimeBubble::OnTick() {
  const TimeSpan total = co_await LoadTotalTime();
  if (!IsAlive()) co_return;

  const TimeSpan left = TimeModel()->TimeToFinish();
  // With 15 seconds left of 60 the bar stands at 0.75. A total of zero gives NaN or minus infinity
  // for a time left of zero or more, and ShowProgress draws both as empty.
  ShowProgress(LocalizationUtility::Durations().ToTimeStringLocalized(left),
               1 - TotalSeconds(left) / TotalSeconds(total));
  if (!Model()->SpeedUpCost) co_return;

  ShowCost(Model()->SpeedUpCost());
  // At a cost of 0 the price button replaces the booster, so no booster is spent on what is free.
  if (!HasPrice()) co_await ShowPayment(false);
}

Task<TimeSpan> SpeedUpTimeBubble::LoadTotalTime() {
  const Ref<SpeedUpTimeBubbleModel> model = TimeModel();
  // An answer without a value counts as a total of zero.
  if (model->TotalTimeAsync) co_return (co_await SafeAwait(model->TotalTimeAsync(), Token())).value_or(TimeSpan());
  if (model->TotalTime) co_return model->TotalTime();

  Log::Error("SpeedUpTimeBubble: Couldn't get total time");
  co_return TimeSpan();
}

// An absent cost counts as no price, just as 0 does. On creation that rules out the booster as
// well, so work without a SpeedUpCost shows neither way to pay.
bool SpeedUpTimeBubble::HasPrice() const { return Model()->SpeedUpCost && Model()->SpeedUpCost() > 0; }

}  // namespace Tidewell
