#pragma once

#include <vector>

#include "game/core/configs/base_config.h"

namespace Tidewell {

class AttachmentContainer;
class IItemConsumableAttachment;
class LevelModule;
class LevelUpUnlockedItemInfo;

using LevelRewards = std::vector<Ref<IItemConsumableAttachment>>;
using LevelUnlocks = std::vector<Ref<LevelUpUnlockedItemInfo>>;

// What a level of the player says of itself.
class ILevelConfig : public virtual Object {
public:
  // The level's number, from 1.
  virtual int Count() const = 0;
  // Whether arriving here drops the experience that was left over.
  virtual bool ResetExperienceOnLevelUp() const = 0;
  virtual int LevelUpExperience() const = 0;
  virtual float BuyLocationDropCoefficient() const = 0;
  virtual float InflationCoefficient() const = 0;
  virtual const LevelUnlocks& UnlockedItems() const = 0;
  virtual const Ref<AttachmentContainer>& LevelUpRewardAttachmentContainer() const = 0;
  virtual const std::vector<Ref<AttachmentContainer>>& ExperienceThresholdRewardContainers() const = 0;
  virtual int PreviousLevelTotalExperience() const = 0;
};

// One level of the player: what it unlocks, what it pays on the way, and what it pays when it is left.
class LevelConfig final : public BaseConfig, public ILevelConfig {
public:
  int Count() const override { return _index; }
  bool ResetExperienceOnLevelUp() const override { return _resetExperienceOnLevelUp; }
  int LevelUpExperience() const override { return _levelUpExperience; }
  float BuyLocationDropCoefficient() const override { return _buyLocationDropCoefficient; }
  float InflationCoefficient() const override { return _inflationCoefficient; }
  int PreviousLevelTotalExperience() const override { return _previousLevelTotalExperience; }
  const LevelUnlocks& UnlockedItems() const override { return _unlockedItems; }
  const std::vector<Ref<AttachmentContainer>>& ExperienceThresholdRewardContainers() const override {
    return _experienceThresholdRewardContainers;
  }
  const Ref<AttachmentContainer>& LevelUpRewardAttachmentContainer() const override {
    return _levelUpRewardAttachmentContainer;
  }
  // The goods in that container: the reward for reaching the next level.
  LevelRewards LevelUpRewards() const;

private:
  int _index = 0;
  bool _resetExperienceOnLevelUp = false;
  int _levelUpExperience = 0;
  float _buyLocationDropCoefficient = 1;
  float _inflationCoefficient = 1;
  int _previousLevelTotalExperience = 0;
  LevelUnlocks _unlockedItems;
  std::vector<Ref<AttachmentContainer>> _experienceThresholdRewardContainers;
  Ref<AttachmentContainer> _levelUpRewardAttachmentContainer;

  STORED(LevelConfig, BaseConfig, _index, _resetExperienceOnLevelUp, _levelUpExperience, _buyLocationDropCoefficient,
         _inflationCoefficient, _previousLevelTotalExperience, _unlockedItems, _experienceThresholdRewardContainers,
         _levelUpRewardAttachmentContainer);
};

// A point inside a level at which the player is given a reward.
class ExperienceThreshold {
public:
  // One of the level that the player is in; `levelRequirements` are those of all of that level's thresholds.
  ExperienceThreshold(int requiredExperience, Ref<AttachmentContainer> rewardContainer, const LevelModule& levels,
                      std::vector<int> levelRequirements = {});

  int RequiredExperience() const { return _requiredExperience; }
  // The level that it belongs to, and the experience that level asked for, as they stood when it was made.
  int Level() const { return _level; }
  int LevelUpExperience() const { return _levelUpExperience; }
  // The thresholds of its level, for a level that the player may have left since.
  std::vector<ExperienceThreshold> LevelThresholds() const;
  // From the player's experience now; none once the player has left the level.
  int RemainingExperience() const;
  LevelRewards RewardAttachments() const;

private:
  int _requiredExperience;
  Ref<AttachmentContainer> _rewardContainer;
  Weak<const LevelModule> _levels;
  int _level;
  int _levelUpExperience;
  std::vector<int> _levelRequirements;
};

}  // namespace Tidewell
