/*
 * Moves a product through its stages by the service's clock, with one timer at a time waiting for
 * the current stage to end. SetupTimeToReady stores the times that UpdateSkin reads, and each
 * timer calls UpdateSkin again from the next stage. Stages already past are skipped, so a view set
 * up late starts at the right one.
 */
#include "game/economy/auto_factories/views/growing_factory_view.h"

#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/profile/items/contract.h"

namespace Tidewell {

REGISTER_STORED(GrowingFactoryView);

void GrowingFactoryView::SetupTimeToReady(const Contract& contract, TimeSpan duration, DateTime endTime) {
  if (contract.IsCompleted()) return SetCompleteSkin();
  _duration = duration;
  _endTime = endTime;
  UpdateSkin(0);
}

void GrowingFactoryView::SetCompleteSkin() {
  StopGrowing();
  ShowStage(StagesCount() - 1);
}

void GrowingFactoryView::StopGrowing() {
  // The field is cleared before the release, so a nested call finds no timer to release twice.
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

void GrowingFactoryView::OnRelease() {
  StopGrowing();
  BaseAutoFactoryView::OnRelease();
}

// A timer ends a little early, so it names the stage that it was set for instead of leaving that to the clock.
void GrowingFactoryView::UpdateSkin(int earliestStage) {
  StopGrowing();
  const DateTime now = ITimeService::Now();
  const int growingStages = StagesCount() - 1;
  for (int stage = earliestStage; stage < growingStages; ++stage) {
    // With 4 stages and 60 seconds, the 3 growing stages end 20, 40 and 60 seconds after the
    // start; at 25 seconds stage 1 shows and the timer waits for 40. With a single stage the loop
    // does not run, so there is no division by zero.
    const DateTime stageEnd = _endTime - _duration + _duration * (stage + 1) / growingStages;
    if (now >= stageEnd) continue;

    ShowStage(stage);
    // Created stopped so that the handler is attached before it can complete. The local reference
    // keeps the timer alive through Start even if completion replaces the field.
    const Ref<Timer> timer = _timer = Timer::Create(stageEnd, AutoStart::No);
    timer->CompletedEvent.Subscribe(this, [this, stage] { UpdateSkin(stage + 1); }).Detach();
    return timer->Start();
  }
  SetCompleteSkin();
}

}  // namespace Tidewell
