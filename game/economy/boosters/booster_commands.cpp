/*
 * Carries requests about boosters to the session's provider. Activating and adding pass their
 * values straight on, while the others first await the provider with TryRun or RunAndGet. The held
 * count comes from the consumables, not from the provider.
 */
#include "game/economy/boosters/booster_commands.h"

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/boosters_provider.h"
#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {

Task<> ActivateTemporaryBoosterCommand::Execute() const {
  return Session::Provider::Get<IBoostersProvider>()->ActivateBooster(BoosterUid, Source, OverrideDuration);
}

// The command is taken by value so that the coroutine owns its fields. A caller may run a
// temporary command, and the kind is still there after the first suspension.
Task<Ref<IBoosterModule>> GetBoosterModuleCommand::Execute(this GetBoosterModuleCommand self) {
  // Without a provider the result is null, so callers check the module before they use it.
  if (!co_await Session::Provider::TryRun<IBoostersProvider>()) co_return nullptr;
  co_return co_await Session::Provider::Get<IBoostersProvider>()->GetTrackerModule(self.Kind);
}

Task<> AddConsumableBoostersCommand::Execute() const {
  return Session::Provider::Get<IBoostersProvider>()->AddBoosters(BoosterUid, Count, Source);
}

Task<HeldBoosters> GetConsumableBoostersCommand::Execute(this GetConsumableBoostersCommand self) {
  const auto boosters = co_await Session::Provider::RunAndGet<IBoostersProvider>();
  const int count = ConsumableUtility::GetConsumableCount(self.Uid);
  // With nothing held the config is not loaded, and the count is still returned.
  if (count < 1) co_return {nullptr, count};

  const auto config = co_await boosters->GetBoosterConfig<IConsumableBoosterConfig>(self.Uid);
  // A missing config is logged but the count is kept, so a player with 3 can get a result whose
  // Has() is false and whose Count is 3.
  if (!config) Log::Error("Couldn't get such consumable booster config: " + self.Uid);
  co_return {config, count};
}

Task<bool> SpendConsumableBoostersCommand::Execute(this SpendConsumableBoostersCommand self) {
  const auto boosters = co_await Session::Provider::RunAndGet<IBoostersProvider>();
  co_return co_await boosters->TryConsumeBoosters(self.Uid, self.Count, self.SpendReason);
}

Task<Ref<IBoosterConfig>> TryLoadBoosterConsumableConfigCommand::Execute(
    this TryLoadBoosterConsumableConfigCommand self) {
  const auto boosters = co_await Session::Provider::RunAndGet<IBoostersProvider>();
  co_return co_await boosters->TryGetBoosterConfig<IBoosterConfig>(self.Uid);
}

}  // namespace Tidewell
