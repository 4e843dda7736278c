/*
 * Matches a location to the player by walking lists of levels in order and taking the first whose
 * conditions all pass. Three lists are tried one after the other, and the results are written into
 * the location's model, where the final uid marks the choice as made.
 */
#include "game/location/config/adaptive_complexity_config.h"

#include "game/narrative/nodes/base_condition.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

REGISTER_STORED(AdaptiveComplexity);
REGISTER_STORED(AdaptiveComplexityConfig);

Task<bool> AdaptiveComplexity::SuitsPlayer() const {
  // The checks run one at a time and stop at the first failure, so later conditions are not asked.
  for (const auto& condition : _conditions)
    if (!(co_await condition->Check(true)).Result) co_return false;
  co_return true;
}

Task<> AdaptiveComplexityConfig::ChooseOnceFor(Ref<ILocationModel> location) const {
  // The final uid is the only mark, so while no final level suits, each call tries all three lists
  // again.
  if (!location->ComplexityFinalUid().empty()) co_return;
  if (const auto level = co_await GetFinalComplexity()) {
    location->SetComplexityFinalUid(level->Uid());
    location->SetComplexityFinal(level->Name());
    location->SetResourceScale(level->ResourceScale());
  }
  if (const auto level = co_await GetComplexityByEnergySpent()) {
    location->SetComplexityEnergy(level->Name());
    location->SetComplexityEnergyUid(level->Uid());
  }
  if (const auto level = co_await GetComplexityByPayment()) {
    location->SetComplexityPayment(level->Name());
    location->SetComplexityPaymentUid(level->Uid());
  }
}

Task<Ref<AdaptiveComplexity>> AdaptiveComplexityConfig::GetFinalComplexity() const {
  return GetComplexityByConditions(_finalComplexities);
}

Task<Ref<AdaptiveComplexity>> AdaptiveComplexityConfig::GetComplexityByEnergySpent() const {
  return GetComplexityByConditions(_complexitiesByEnergySpent);
}

Task<Ref<AdaptiveComplexity>> AdaptiveComplexityConfig::GetComplexityByPayment() const {
  return GetComplexityByConditions(_complexitiesByPayment);
}

Ref<AdaptiveComplexity> AdaptiveComplexityConfig::GetComplexityByUid(const std::string& uid) const {
  for (const auto& level : _finalComplexities)
    if (level->Uid() == uid) return level;
  return nullptr;
}

// Takes the list by value, so that the coroutine owns what it loops over while it waits. Order
// decides: a level without conditions suits everyone and hides the levels after it.
Task<Ref<AdaptiveComplexity>> AdaptiveComplexityConfig::GetComplexityByConditions(Levels levels) {
  for (const auto& level : levels)
    if (co_await level->SuitsPlayer()) co_return level;
  co_return nullptr;
}

}  // namespace Tidewell
