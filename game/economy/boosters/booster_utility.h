#pragma once

#include "base/async/task.h"
#include "game/economy/boosters/booster_effect.h"

namespace Tidewell {

class IBoosterConfig;
class ILocationItem;

namespace BoosterUtility {

// The value times the strength: rounded up for a count, cut for a duration.
int ApplyEffect(const BoosterEffect& effect, int value);
TimeSpan ApplyEffect(const BoosterEffect& effect, TimeSpan duration);
int GetIntStrength(const BoosterEffect& effect);

// From the item's traits; empty without one.
std::string GetConsumableBoosterUid(const ILocationItem& item);
std::string GetTemporaryBoosterKind(const ILocationItem& item);

// The skin that the item wears now; nothing for one that no booster changes.
Task<std::optional<std::string>> GetBoostedSkin(Ref<ILocationItem> item);

// Starts a temporary booster, or adds so many of a countable one.
Task<> AddOrActivateBooster(const Ref<IBoosterConfig>& config, int count, const std::string& source,
                            std::optional<TimeSpan> overrideDuration = {});

}  // namespace BoosterUtility

}  // namespace Tidewell
