/*
 * Turns the level module's events into rewards. Starting up loads two consumable configs, wires
 * the module's events to this class and queues the thresholds still unpaid. From then on gains,
 * granted levels and level-ups all work on that one queue, and a threshold leaves it before its
 * reward starts.
 */
#include "game/economy/levels/level_provider.h"

#include "game/core/global/global.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

Task<int> LevelProvider::GetLevelUpExperienceQuantity(int level) {
  co_return (co_await _levelModule->LoadLevel(level))->LevelUpExperience();
}

Task<> LevelProvider::OnRun() {
  const auto level = co_await Load<IConsumableConfig>(_levelConsumableConfigReference, ReleaseTrigger());
  const auto experience = co_await Load<IConsumableConfig>(_experienceConsumableConfigReference, ReleaseTrigger());
  const auto module = New<LevelModule>(_levelConfigReferences, level, experience, ReleaseTrigger());
  _levelModule = module;
  // The handlers are in place before the module initializes and checks its level, so nothing it
  // reports in either step is missed.
  _gains = module->ExperienceGottenEvent.Subscribe(this, &LevelProvider::GiveOutReachedThresholds);
  _levelSets = module->LevelSetEvent.Subscribe(this, &LevelProvider::OnLevelSet);
  module->LeveledUpEvent = Bind(this, &LevelProvider::OnLeveledUp);
  co_await module->Initialize();

  _startGameLevelCount = LevelCount();
  // Filled before the check below, for a level-up found there pays what is still queued for the
  // level being left.
  QueueThresholdsAbove(ExperienceCount());
  co_await module->CheckLevelingUp();
}

void LevelProvider::OnRelease() {
  _gains.Reset();
  _levelSets.Reset();
  if (_levelModule) _levelModule->Release();
}

// Strictly above: with marks at 100, 200 and 300 and an experience of 200, only 300 is queued.
void LevelProvider::QueueThresholdsAbove(int experience) {
  for (const ExperienceThreshold& threshold : GetExperienceThresholds())
    if (threshold.RequiredExperience() > experience) _experienceThresholds.push_back(threshold);
}

// A granted level counts as though the game had started in it: what lies at or below its experience is paid.
void LevelProvider::OnLevelSet() {
  if (!_hasLeveledUp) _startGameLevelCount = LevelCount();
  _experienceThresholds.clear();
  QueueThresholdsAbove(ExperienceCount());
}

ExperienceThreshold LevelProvider::TakeThreshold() {
  const ExperienceThreshold first = _experienceThresholds.at(0);
  _experienceThresholds.pop_front();
  return first;
}

// The next start takes every threshold at or below the experience for paid, so none of them may be left waiting.
void LevelProvider::GiveOutReachedThresholds() {
  // The front alone is tested, which relies on the thresholds being queued in rising order. The
  // rewards are not waited for, so one large gain can have several under way at once.
  while (!_experienceThresholds.empty() && _experienceThresholds.front().RequiredExperience() <= ExperienceCount())
    GiveOutThresholdReward(TakeThreshold()).Forget();
}

Task<> LevelProvider::OnLeveledUp(Ref<LevelConfig> leftLevel) {
  _hasLeveledUp = true;
  while (!_experienceThresholds.empty()) co_await GiveOutThresholdReward(TakeThreshold());
  // With -1 the new level's thresholds are queued from 0 up, and the last step then pays those
  // that the experience has already reached. With 30 carried over and marks at 20 and 50, 20 is
  // paid and 50 waits.
  QueueThresholdsAbove(-1);
  AnnounceLevel();
  co_await GiveOutLevelUpReward(leftLevel);
  GiveOutReachedThresholds();
}

void LevelProvider::AnnounceLevel() const {
  const int diamonds = ConsumableUtility::GetConsumableCount(Global::Config::Consumable::GetDiamondConfig()->Uid());
  const int coins = ConsumableUtility::GetConsumableCount(Global::Config::Consumable::GetCoinConfig()->Uid());
  Message::UserLevel::Increased::Publish(LevelCount(), LevelUpContainer{ExperienceCount(), diamonds, coins});
}

REGISTER_STORED(LevelProvider);

}  // namespace Tidewell
