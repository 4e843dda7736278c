/*
 * Regenerates energy from the stored time of its last update. RestoreEnergy stops the timer,
 * grants the periods that have passed, moves the stored time and starts a one-shot timer whose end
 * calls RestoreEnergy again. Other gains of energy arrive through the consumables message and
 * restart the period. All restores share the token of _restores, so stopping the provider also
 * ends one that is suspended.
 */
#include "game/economy/energy/energy_generator_provider.h"

#include <algorithm>

#include "engine/loop/waits.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/economy/energy/regeneration.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

class EnergyGeneratorProvider final : public BaseProvider, public IEnergyGeneratorProvider {
  const Ref<Timer>& RestoreTimer() const override { return _timer; }

  Task<bool> Active() const override {
    const EnergyCapacity energy = co_await _energyConfig->GetCapacity();
    co_return energy.Count < energy.Capacity;
  }

  Task<> OnRun() override {
    _energyConfig = EnergyConsumableConfig::OfGame();
    co_await RestoreEnergy(_restores.Token());
    _compositeDisposable +=
        Message::Other::UpdateConsumables::Subscribe(this, &EnergyGeneratorProvider::OnUpdateConsumables);
    _compositeDisposable += Message::Other::BeforeReload::Subscribe(this, &EnergyGeneratorProvider::Stop);
  }

  void OnRelease() override {
    OnStartRestoreTimer.Clear();
    Stop();
  }

  void Stop() {
    StopTimer();
    _compositeDisposable.Clear();
    // A restore left suspended would start a new timer after the stop. Stop may run twice, before
    // a reload and at the release, and the second time finds nothing left to do.
    _restores.CancelAndRenew();
  }

  static DateTime Now() { return Session::Service::Get<ITimeService>()->CurrentTime(); }
  static Ref<IStateModel> State() { return ProfileServiceUtility::GetModel<IStateModel>(); }
  static void SetNextUpdateTime() { State()->SetEnergyLastUpdateTime(Now()); }

  Task<> RestoreEnergy(CancellationToken token) {
    // From here until StartTimer there is no timer, which is how OnUpdateConsumables can tell that
    // a restore is under way.
    StopTimer();
    const TimeSpan period = co_await _energyConfig->GetRestoreDuration().WithToken(token);
    const DateTime last = State()->EnergyLastUpdateTime();
    auto passed = Regeneration::Since(last, Now(), period);
    if (passed.Periods > 0) {
      if (passed.Periods > 1)
        passed.Periods = co_await CalculateOfflineRegeneration(last, passed.Periods, period).WithToken(token);
      const EnergyCapacity energy = co_await _energyConfig->GetCapacity().WithToken(token);
      if (const int units = Regeneration::Fitting(passed.Periods, energy.Count, energy.Capacity); units > 0)
        Regeneration::Grant(_energyConfig, units);
      // Moved even if the energy was full, so that periods spent at the limit are not paid out
      // later.
      SetNextUpdateTime();
    }
    const DateTime lastAfterwards = State()->EnergyLastUpdateTime();
    co_await NextFrame().WithToken(token);
    // A gain during that frame began the period anew.
    if (State()->EnergyLastUpdateTime() != lastAfterwards) passed.Countdown = period;
    StartTimer(passed.Countdown);
  }

  // A booster that ran out while the player was away still counts for its share of that time.
  Task<int64_t> CalculateOfflineRegeneration(DateTime start, int64_t periods, TimeSpan period) const {
    const auto booster = co_await GetBoosterModuleCommand{EnergyRegenSpeedBoosterKind}.Execute();
    // The effect of a running booster is already in the period, so the count stands.
    if (!booster || booster->HasEffect()) co_return periods;
    const auto ended = booster->DeactivatedEffect();
    if (!ended || ended->EndDate() <= start) co_return periods;

    const TimeSpan boostedPeriod = BoosterUtility::ApplyEffect(*ended, _energyConfig->DefaultRestoreDuration());
    // Capped at the present, so that the time after the booster cannot become negative.
    const DateTime end = std::min(ended->EndDate(), Now());
    // Say the period is 30 seconds, the booster made it 15, and it ran for the first 60 of 150
    // seconds: 60 / 15 gives 4 and 90 / 30 gives 3, so 7 periods instead of 5.
    co_return Regeneration::Since(start, end, boostedPeriod).Periods + (Now() - end) / period;
  }

  void StartTimer(TimeSpan countdown) {
    // The local reference keeps this timer for the calls below, even if a handler replaces the
    // member.
    const auto timer = _timer = Timer::Create(countdown, Repeat::No, AutoStart::No);
    timer->CompletedEvent.Subscribe(this, [this] { RestoreEnergy(_restores.Token()).Forget(); }).Detach();
    timer->Start();
    OnStartRestoreTimer.Invoke(timer);
  }

  void StopTimer() {
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
  }

  // Any gain starts the period again, and so the countdown too: the time shown is always the time to the next unit.
  // A restore under way sees the new start by itself.
  void OnUpdateConsumables(const Message::Other::UpdateConsumables& update) {
    // Spending energy lowers the count and leaves the running period alone.
    const auto gained = [this](const auto& change) {
      return change.Config && change.Config->Uid() == _energyConfig->Uid() &&
             change.PreviousCount < change.CurrentCount;
    };
    if (!std::ranges::any_of(update.Consumables, gained)) return;
    SetNextUpdateTime();
    if (_timer) RestoreEnergy(_restores.Token()).Forget();
  }

  Ref<EnergyConsumableConfig> _energyConfig;
  Ref<Timer> _timer;
  Subscriptions _compositeDisposable;
  CancellationSource _restores;

  STORED(EnergyGeneratorProvider, BaseProvider);
};

REGISTER_STORED(EnergyGeneratorProvider);

}  // namespace Tidewell
