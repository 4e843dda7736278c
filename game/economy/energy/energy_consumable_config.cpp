/*
 * Tells how much energy the player has, up to where it regenerates and how long one unit takes.
 * Both calculations start from the stored base values and add a booster's effect only if one is
 * running at the time of the call, so the results should be asked for anew and not kept.
 */
#include "game/economy/energy/energy_consumable_config.h"

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {
namespace {

Task<std::optional<BoosterEffect>> RunningEffect(std::string kind) {
  const auto booster = co_await GetBoosterModuleCommand{kind}.Execute();
  co_return booster && booster->HasEffect() ? booster->CurrentEffect() : std::nullopt;
}

}  // namespace

REGISTER_CHECKED_STORED(EnergyConsumableConfig);

Ref<EnergyConsumableConfig> EnergyConsumableConfig::OfGame() {
  return Cast<EnergyConsumableConfig>(Global::Config::Consumable::GetEnergyConfig());
}

Task<EnergyCapacity> EnergyConsumableConfig::GetCapacity() const {
  // Awaited first, so that the counts below are read together, with no suspension between them.
  const auto boost = co_await RunningEffect(MaxEnergyBoosterKind);
  EnergyCapacity energy{ConsumableUtility::GetConsumableCount(Uid()), _baseCapacity};
  if (!IsBlank(_consumableUpgradeCapacity))
    energy.Capacity += ConsumableUtility::GetConsumableCount(_consumableUpgradeCapacity);
  // A base of 200, 3 upgrades held and a booster strength of 50 make a capacity of 253.
  if (boost) energy.Capacity += BoosterUtility::GetIntStrength(*boost);
  co_return energy;
}

Task<TimeSpan> EnergyConsumableConfig::GetRestoreDuration() const {
  const auto boost = co_await RunningEffect(EnergyRegenSpeedBoosterKind);
  co_return boost ? BoosterUtility::ApplyEffect(*boost, DefaultRestoreDuration()) : DefaultRestoreDuration();
}

}  // namespace Tidewell
