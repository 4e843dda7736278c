/*
 * Checks season content and hands out the values derived from it. Each Validate collects every
 * broken rule it finds instead of stopping at the first, and an empty list means the content
 * passed. A season's check also runs those of its rewards and tasks and merges their results into
 * its own list.
 */
#include "game/battle_pass/season/battle_pass_config.h"

#include "base/text/text.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/location/config/location_description_config.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

// Names are added as they come, with nothing to tell which reward or task they belong to.
void Append(std::vector<std::string>& problems, const std::vector<std::string>& more) {
  problems.insert(problems.end(), more.begin(), more.end());
}

}  // namespace

std::vector<std::string> BattlePass::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_uid)) problems.push_back("_uid");
  if (IsBlank(_battlePassUid)) problems.push_back("_battlePassUid");
  // Equal times are rejected too: a season must last at least one unit of time.
  if (_startTime >= _endTime) problems.push_back("_endTime");
  if (IsBlank(_realProductId)) problems.push_back("_realProductId");
  if (_rewards.empty()) problems.push_back("_rewards");
  // The track must hold an odd number of rewards: 5 pass, 4 add one entry, and an empty list adds
  // two, because 0 is even as well.
  if (_rewards.size() % 2 == 0) problems.push_back("_rewards");
  // Null entries are passed over here, though they still count towards the size checked above.
  for (const auto& reward : _rewards)
    if (reward) Append(problems, reward->Validate());
  if (_finalReward) Append(problems, _finalReward->Validate());
  if (_specialRewards.empty()) problems.push_back("_specialRewards");
  for (const auto& task : _staticTasks)
    if (task) Append(problems, task->Validate());
  for (const auto& task : _dailyTasks)
    if (task) Append(problems, task->Validate());
  return problems;
}

// Null tiers are left out, so an index in the result may differ from the one in the config.
std::vector<BattlePassTierRewards::Info> BattlePassRewardsGeneratorConfig::TierRewards() const {
  std::vector<BattlePassTierRewards::Info> tiers;
  for (const auto& tier : _tierRewards)
    if (tier) tiers.push_back(tier->GetInfo());
  return tiers;
}

// Adds one "Rewards" entry for each null tier; an empty list of tiers passes.
std::vector<std::string> BattlePassRewardsGeneratorConfig::Validate() const {
  std::vector<std::string> problems;
  for (const auto& tier : _tierRewards)
    if (!tier) problems.push_back("Rewards");
  return problems;
}

// Read through the season's config at each call, so both the season and its config must exist.
std::string BattlePassBankItem::RealProductId() const { return _battlePass->Config()->RealProductId(); }

Task<Ref<IEventLocationDescriptionConfig>> BattlePassSeasonInfo::LoadConfig(std::string releaseTrigger) const {
  return Load<IEventLocationDescriptionConfig>(_configReference, std::move(releaseTrigger));
}

std::vector<std::string> BattlePassesConfig::Validate() const {
  std::vector<std::string> problems;
  if (!AssetReferenceIsValid(_premiumBuyClipReference)) problems.push_back("_premiumBuyClipReference");
  if (_seasonInfos.empty()) problems.push_back("_seasonInfos");
  return problems;
}

REGISTER_STORED(BattlePass);
REGISTER_STORED(BattlePassTierRewards);
REGISTER_CHECKED_STORED(BattlePassRewardsGeneratorConfig);
REGISTER_STORED(BattlePassSeasonInfo);
REGISTER_CHECKED_STORED(BattlePassesConfig);

}  // namespace Tidewell
