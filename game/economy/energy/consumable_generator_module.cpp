/*
 * Grows a consumable by comparing the stored time of the last update with the clock. Restore
 * grants the periods that have passed, stores the new time and starts a one-shot timer for the
 * remainder. The end of that timer calls Restore again, so time in the game and time away take the
 * same path.
 */
#include "game/economy/energy/consumable_generator_module.h"

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/regeneration.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

Task<> BaseConsumableGeneratorModule::OnInitialize() {
  _timeService = Session::Service::Get<ITimeService>();
  _stateModel = ProfileServiceUtility::GetModel<IStateModel>();
  // Must come before Restore, which would otherwise count periods from the zero date.
  OnTimeInitialize();
  Restore();
  co_return;
}

void BaseConsumableGeneratorModule::OnRelease() {
  // The data came with the constructor and OnInitialize does not set it again, so a released
  // module cannot be restarted.
  _generationData = {};
  StopTimer();
  _compositeDisposable.Clear();
  _stateModel = nullptr;
  _timeService = nullptr;
}

void BaseConsumableGeneratorModule::OnTimeInitialize() {
  if (IsZero(GetLastUpdateTime())) SetLastUpdateTime(IsZero(_startTime) ? _timeService->CurrentTime() : _startTime);
}

void BaseConsumableGeneratorModule::Restore() {
  const auto passed =
      Regeneration::Since(GetLastUpdateTime(), _timeService->CurrentTime(), _generationData.RegenerationFrequency);
  if (passed.Periods > 0) {
    Regenerate(passed.Periods);
    // Also moved when the stock was full and nothing was granted, so time spent at the maximum is
    // not saved up.
    SetLastUpdateTime(_timeService->CurrentTime());
  }
  StartTimer(passed.Countdown);
}

void BaseConsumableGeneratorModule::Regenerate(int64_t periods) {
  const auto config = _generationData.ItemConsumableConfig;
  const int units =
      Regeneration::Fitting(periods, ConsumableUtility::GetConsumableCount(config->Uid()), _generationData.MaxCount);
  if (units == 0) return;
  OnGenerateEvent.Invoke(config, units);
  Regeneration::Grant(config, units);
}

void BaseConsumableGeneratorModule::StartTimer(TimeSpan duration) {
  // A timer ends a millisecond early, so a shorter one would be due at once, and again, within this frame.
  constexpr TimeSpan shortest = 2ms;
  StopTimer();
  CheckPreviousUpdateTime();
  // Started by hand below, once both handlers are subscribed, so that neither misses an event.
  _timer = Timer::Create(std::max(duration, shortest), Repeat::No, AutoStart::No);
  _timer->CompletedEvent.Subscribe(this, &BaseConsumableGeneratorModule::Restore).Detach();
  _timer->TickEvent.Subscribe(this, &BaseConsumableGeneratorModule::OnTick).Detach();
  _timer->Start();
  // Gives listeners the new countdown right away instead of at the first tick.
  OnTick();
}

void BaseConsumableGeneratorModule::StopTimer() {
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

void BaseConsumableGeneratorModule::OnTick() { TickEvent.Invoke(_timer->TimeLeft()); }

void BaseConsumableGeneratorModule::CheckPreviousUpdateTime() {
  const std::string& name = _generationData.ItemConsumableConfig->Name();
  try {
    const DateTime last = GetLastUpdateTime();
    if (IsZero(last)) return;
    // Times are stored to the nearest second.
    const bool isPast = last <= _timeService->CurrentTime() + 500ms;
    // Logs only when a time that was correct turns out to lie in the future, not again at each
    // timer start.
    if (std::exchange(_previousUpdateTimeCorrect, isPast) && !isPast)
      Log::Error("[BaseConsumableGeneratorModule] Incorrect updateTime for consumable '" + name + "'");
  } catch (const Error&) {
    Log::Error("[BaseConsumableGeneratorModule] Error occured when checking update time for " + name);
  }
}

}  // namespace Tidewell
