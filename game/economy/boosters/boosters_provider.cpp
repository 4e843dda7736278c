/*
 * Adds and spends countable boosters through the consumables command, and runs temporary ones by
 * kind. A running kind has an effect in the profile model, a timer for its end, and a module that
 * GetTrackerModule hands out. ActivateBooster writes the effect, tells the module and sets the
 * timer; the timer leads to DeactivateBooster, which clears all of this again. Timers and modules
 * live in memory alone, so OnRun sets the timers again from the stored effects.
 */
#include "game/economy/boosters/boosters_provider.h"

#include <map>

#include "game/core/collections/maps.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/profile/player/boosters_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

Task<int> IBoostersProvider::GetConsumablesCount(std::string uid) const {
  co_return ConsumableUtility::GetConsumableCount(uid);
}

class BoostersProvider final : public BaseProvider, public IBoostersProvider {
  // DeactivateAll goes through this list and nothing else, so a new kind has to be added here to
  // be ended by it.
  static constexpr const char* ALL_KINDS[] = {"cyber_cow",     "max_energy",    "boat_order_benefit",
                                              "stall_speedup", "storage_boost", "energy_regen_speed"};

  static Ref<IBoostersModel> Model() { return ProfileServiceUtility::GetModel<IBoostersModel>(); }

  const Ref<BoostersContainerConfig>& Catalogue() const override { return _configContainer; }

  Task<> OnRun() override {
    const auto asset = co_await Load<Asset>(_configContainerReference, ReleaseTrigger());
    _configContainer = As<BoostersContainerConfig>(asset);
    if (!_configContainer) co_return Log::Error("Config is not BoostersContainerConfig: " + asset->Name());

    // This must follow the loading of the catalogue: an effect that is already over goes straight
    // to DeactivateBooster, which reads _configContainer.
    for (const auto& [kind, effect] : Model()->GetCurrentEffects()) EndWhenDue(kind, effect);
  }

  void OnRelease() override {
    _configContainer = nullptr;
    // The map is emptied before the timers are released, so no released timer can be found in it.
    for (const auto& [kind, timer] : std::exchange(_temporaryBoostersTimers, {})) timer->Release();
    _modules.clear();
  }

  Task<> AddBoosters(std::string uid, int count, std::string from) override {
    const auto config = co_await GetBoosterConfig<ConsumableBoosterConfig>(uid);
    if (!config) co_return;
    co_await AddConsumablesCommand{.Consumables = {{config, count}}}.Execute();
    Message::Booster::Added::Publish(config, from);
  }

  Task<bool> TryConsumeBoosters(std::string uid, int count, std::string spendReason) override {
    if (co_await GetConsumablesCount(uid) < count) co_return false;

    // Somebody else may spend them while the config loads.
    const auto config = co_await GetBoosterConfig<ConsumableBoosterConfig>(uid);
    // The count is checked again after the wait. With 5 held and 3 wanted, the first check passes;
    // if 3 are spent meanwhile, 2 are left and nothing is taken.
    if (!config || co_await GetConsumablesCount(uid) < count) co_return false;
    co_await AddConsumablesCommand{.Consumables = {{config, -count}}, .SourceActionName = spendReason}.Execute();
    Message::Booster::Spent::Publish(config, spendReason);
    co_return true;
  }

  Task<> ActivateBooster(std::string uid, std::string source, std::optional<TimeSpan> overrideDuration) override {
    const auto config = co_await GetBoosterConfig<ITemporaryBoosterConfig>(uid);
    if (!config) co_return;
    const std::string& kind = config->Kind();
    const auto module = co_await GetModule(kind, config);

    // An override replaces the config's duration: at 1,000 s, an override of 600 s ends the
    // booster at 1,600 s, whatever the config says.
    BoosterEffect effect{(ITimeService::Now() + overrideDuration.value_or(config->Duration())).UnixSeconds(),
                         config->Strength()};
    const std::optional<BoosterEffect> running = Model()->GetBooster(kind);
    // A booster of this kind that still runs is merged in before the model is written, because
    // SetBooster then puts the result in its place.
    if (running) effect.Merge(*running, config->StrengthCompareLogic());

    Model()->SetBooster(kind, effect);
    module->Activate(effect, config, source, running.has_value());
    Log::Info("Booster activated: " + uid);
    EndWhenDue(kind, effect);
  }

  Task<Ref<IBoosterModule>> GetTrackerModule(std::string kind) override { co_return co_await GetModule(kind); }

  Task<> DeactivateAll() override {
    for (const char* kind : ALL_KINDS)
      if ((co_await GetModule(kind))->HasEffect()) DeactivateBooster(kind).Forget();
  }

  // Returns the one module of a kind, made on first request. The config is loaded here only if the
  // caller gave none, no module exists yet and the model has an effect to describe.
  Task<Ref<BoosterTrackerModule>> GetModule(std::string kind, Ref<ITemporaryBoosterConfig> config = nullptr) {
    if (!config && !_modules.contains(kind) && Model()->GetBooster(kind))
      config = co_await GetBoosterConfig<ITemporaryBoosterConfig>("", kind);

    // The map is read after the wait, not before, so that of two callers who waited together the
    // second finds the module that the first one made.
    Ref<BoosterTrackerModule>& module = _modules[kind];
    if (!module) {
      // ActivateBooster comes here before it writes the model, so for a kind that is not running
      // the module starts without effect or config, and gets both from Activate.
      const auto effect = Model()->GetBooster(kind);
      module = New<BoosterTrackerModule>(effect, effect ? config : nullptr);
    }
    co_return module;
  }

  // Replaces the kind's timer, so that an extended booster is not ended by its earlier one. An end
  // date equal to the present counts as over.
  void EndWhenDue(const std::string& kind, const BoosterEffect& effect) {
    StopTimer(kind);
    if (effect.EndDate() <= ITimeService::Now()) return DeactivateBooster(kind).Forget();

    const auto timer = Timer::Create(effect.EndDate(), AutoStart::No);
    _temporaryBoostersTimers[kind] = timer;
    // The kind is captured by value, as the caller's string may be gone when the timer completes.
    // Subscribing comes before Start, so the completion cannot be missed.
    timer->CompletedEvent.Subscribe(this, [this, kind] { return DeactivateBooster(kind); }).Detach();
    timer->Start();
  }

  void StopTimer(const std::string& kind) {
    if (const auto timer = PullOut(_temporaryBoostersTimers, kind)) timer->Release();
  }

  // Takes the kind by value because the coroutine can outlive the caller's string, and the timer's
  // callback that holds one.
  Task<> DeactivateBooster(std::string kind) {
    StopTimer(kind);
    const auto module = co_await GetModule(kind);
    // The old timer was stopped above, so a timer found here was set during the wait by a new
    // activation, whose effect must stay.
    const bool isStartedAgain = _temporaryBoostersTimers.contains(kind);
    if (isStartedAgain) co_return;

    Model()->RemoveBooster(kind);
    module->Deactivate(TemporaryBoosterEndReason::RunOut, _configContainer->IsSkippedBooster(kind));
  }

  AssetReference _configContainerReference;
  Ref<BoostersContainerConfig> _configContainer;
  std::map<std::string, Ref<Timer>> _temporaryBoostersTimers;
  std::map<std::string, Ref<BoosterTrackerModule>> _modules;

  STORED(BoostersProvider, BaseProvider, _configContainerReference);
};

REGISTER_STORED(BoostersProvider);

}  // namespace Tidewell
