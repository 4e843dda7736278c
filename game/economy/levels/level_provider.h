/*
 * Answers questions about the player's level by passing them on to the module, and leaves the
 * payment of rewards to derived classes. The module exists only once OnRun has made it, so the
 * queries that go through it must not come earlier. What the class keeps itself is mainly the
 * queue of unpaid thresholds and the level at which this run started.
 */
#pragma once

#include <deque>

#include "game/core/providers/base_provider.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_module.h"

namespace Tidewell {

// Owns the level module, announces level-ups, and says when each reward has been earned.
class LevelProvider : public BaseProvider, public virtual ILevelProvider {
public:
  int StartGameLevelCount() const final { return _startGameLevelCount; }
  int LevelCount() const final { return _levelModule->LevelCount(); }
  int LevelCap() const final { return _levelModule->LevelCap(); }
  int ExperienceCount() const final { return _levelModule->ExperienceCount(); }
  int LevelUpExperienceQuantity() const final { return _levelModule->LevelUpExperienceQuantity(); }
  // Experience counts from the start of the current level, so the sum of the earlier levels is
  // added: 500 before it and 30 in it give 530.
  int TotalExperience() const final {
    return _levelModule->CurrentLevel()->PreviousLevelTotalExperience() + ExperienceCount();
  }
  float InflationCoefficient() const final { return _levelModule->CurrentLevel()->InflationCoefficient(); }
  float DropCoefficient() const final { return _levelModule->CurrentLevel()->BuyLocationDropCoefficient(); }
  LevelUnlocks UnlockedItems() const final { return _levelModule->CurrentLevel()->UnlockedItems(); }
  // At the cap the module's next level is the current one, so this repeats UnlockedItems there.
  LevelUnlocks LevelUpUnlockingItems() const final { return _levelModule->NextLevel()->UnlockedItems(); }
  Task<int> GetLevelUpExperienceQuantity(int level) final;
  std::vector<ExperienceThreshold> GetExperienceThresholds() const final {
    return _levelModule->GetExperienceThresholds();
  }

protected:
  Task<> OnRun() override;
  void OnRelease() override;
  // Called with a threshold already off the queue. At a level-up the next one waits for this task,
  // at a gain it does not.
  virtual Task<> GiveOutThresholdReward(ExperienceThreshold threshold) = 0;
  // Gets the level that was left, while the queries above already answer for the new one.
  virtual Task<> GiveOutLevelUpReward(Ref<LevelConfig> leftLevel) = 0;

  const Ref<LevelModule>& GetLevelModule() const { return _levelModule; }

private:
  void QueueThresholdsAbove(int experience);
  void OnLevelSet();
  // Needs a queue that is not empty; both callers test for that first.
  ExperienceThreshold TakeThreshold();
  void GiveOutReachedThresholds();
  Task<> OnLeveledUp(Ref<LevelConfig> leftLevel);
  void AnnounceLevel() const;

  std::vector<AssetReference> _levelConfigReferences;  // From level 1 to the cap.
  AssetReference _levelConsumableConfigReference;
  AssetReference _experienceConsumableConfigReference;

  Ref<LevelModule> _levelModule;
  std::deque<ExperienceThreshold> _experienceThresholds;  // Those of this level that have not been paid.
  Subscription _gains;
  Subscription _levelSets;
  int _startGameLevelCount = 0;
  bool _hasLeveledUp = false;  // In this run; until then a granted level is the level at the start.

  STORED(LevelProvider, BaseProvider, _levelConfigReferences, _levelConsumableConfigReference,
         _experienceConsumableConfigReference);
};

}  // namespace Tidewell
