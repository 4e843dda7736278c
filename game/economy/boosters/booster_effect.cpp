/*
 * Merges end and strength separately, so a run to 100 at strength 2 and one to 200 at 1.5 become a
 * run to 200, at 2 if greater is better and at 1.5 if less is.
 */
#include "game/economy/boosters/booster_effect.h"

#include <algorithm>

namespace Tidewell {

void BoosterEffect::Merge(const BoosterEffect& other, BoosterStrengthCompareLogic logic) {
  EndTime = std::max(EndTime, other.EndTime);
  Strength = logic == BoosterStrengthCompareLogic::GreaterIsBetter ? std::max(Strength, other.Strength)
                                                                   : std::min(Strength, other.Strength);
}

}  // namespace Tidewell
