/*
 * Applies booster effects to numbers, finds the boosters that an item's traits name, and hands out
 * boosters of either family. The trait lookups answer with an empty value when the item has no
 * such trait. Changes to the player's boosters go through the booster commands.
 */
#include "game/economy/boosters/booster_utility.h"

#include "base/math/scalar.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_module.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"

namespace Tidewell {

int BoosterUtility::ApplyEffect(const BoosterEffect& effect, int value) {
  // Rounds up, so a strength of 0.5 turns 5 into 3, and a positive strength does not bring a
  // positive value down to 0.
  return CeilToInt(effect.Strength * static_cast<float>(value));
}

TimeSpan BoosterUtility::ApplyEffect(const BoosterEffect& effect, TimeSpan duration) {
  // Drops the fraction, unlike the amount above: half of 7 ticks is 3.
  return TimeSpan(TruncateToInt64(effect.Strength * static_cast<float>(duration.count())));
}

int BoosterUtility::GetIntStrength(const BoosterEffect& effect) { return RoundToInt(effect.Strength); }

std::string BoosterUtility::GetConsumableBoosterUid(const ILocationItem& item) {
  const auto trait = item.Config()->TryGetTrait<IConsumableBoosterTrait>();
  // An empty uid means that no booster can pay for this item's speed-up.
  return trait ? trait->Uid() : "";
}

std::string BoosterUtility::GetTemporaryBoosterKind(const ILocationItem& item) {
  const auto trait = item.Config()->TryGetTrait<ITemporaryBoosterTrait>();
  return trait ? trait->Kind() : "";
}

// The item is taken by value, so the coroutine holds its own reference while it waits for the
// module.
Task<std::optional<std::string>> BoosterUtility::GetBoostedSkin(Ref<ILocationItem> item) {
  const auto trait = item->Config()->TryGetTrait<ITemporarySkinBoosterTrait>();
  // No value means that the item's look does not depend on a booster, which differs from having
  // the default skin.
  if (!trait) co_return std::nullopt;
  const auto module = co_await GetBoosterModuleCommand{trait->Kind()}.Execute();
  // A session without boosters gives a null module, which counts as not boosted.
  co_return module && module->HasEffect() ? trait->BoostedSkinName() : trait->DefaultSkinName();
}

Task<> BoosterUtility::AddOrActivateBooster(const Ref<IBoosterConfig>& config, int count, const std::string& source,
                                            std::optional<TimeSpan> overrideDuration) {
  // Only this family uses the count, and it ignores the duration. A temporary booster is activated
  // once, even with a count of 3.
  if (Is<IConsumableBoosterConfig>(config)) return AddConsumableBoostersCommand{config->Uid(), count, source}.Execute();

  // No override counts as lasting. An override of zero or less means there is nothing to start, so
  // the call ends without an activation.
  const bool lasts = !overrideDuration || *overrideDuration > TimeSpan::zero();
  if (!Is<ITemporaryBoosterConfig>(config) || !lasts) return {};
  return ActivateTemporaryBoosterCommand{config->Uid(), source, overrideDuration}.Execute();
}

}  // namespace Tidewell
