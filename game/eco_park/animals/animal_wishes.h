#pragma once

#include <vector>

#include "engine/render/sprite.h"
#include "game/core/configs/base_config.h"
#include "game/core/providers/base_provider.h"
#include "game/economy/levels/level_unlocks.h"
#include "game/location_items/attachments/attachment_container.h"

// What the animals' wishes will be made of: happiness levels, pools of rewards, and the wishes by level. Content
// only; nothing plays the wishes yet.
namespace Tidewell {

class IHappinessLevelConfig : public virtual IConfig {
public:
  virtual int Index() const = 0;
  virtual int LevelUpHappiness() const = 0;
  virtual int MaxWishesAtTheSameTime() const = 0;
  virtual const std::vector<Ref<LevelUpUnlockedItemInfo>>& UnlockedItems() const = 0;
  virtual const Ref<AttachmentContainer>& LevelUpRewardsAttachmentContainer() const = 0;
};

class HappinessLevelConfig final : public BaseConfig, public IHappinessLevelConfig {
public:
  int Index() const override { return _index; }
  int LevelUpHappiness() const override { return _levelUpHappiness; }
  int MaxWishesAtTheSameTime() const override { return _maxWishesAtTheSameTime; }
  const std::vector<Ref<LevelUpUnlockedItemInfo>>& UnlockedItems() const override { return _unlockedItems; }
  const Ref<AttachmentContainer>& LevelUpRewardsAttachmentContainer() const override {
    return _levelUpRewardsAttachmentContainer;
  }

private:
  int _index = 0;
  int _levelUpHappiness = 0;
  int _maxWishesAtTheSameTime = 0;
  std::vector<Ref<LevelUpUnlockedItemInfo>> _unlockedItems;
  Ref<AttachmentContainer> _levelUpRewardsAttachmentContainer;

  STORED(HappinessLevelConfig, BaseConfig, _index, _levelUpHappiness, _maxWishesAtTheSameTime, _unlockedItems,
         _levelUpRewardsAttachmentContainer);
};

class IRewardPoolConfig : public virtual IConfig {
public:
  virtual const std::vector<Ref<AttachmentContainer>>& AttachmentContainers() const = 0;
};

class RewardPoolConfig final : public BaseConfig, public IRewardPoolConfig {
public:
  const std::vector<Ref<AttachmentContainer>>& AttachmentContainers() const override { return _attachmentContainers; }

private:
  std::vector<Ref<AttachmentContainer>> _attachmentContainers;

  STORED(RewardPoolConfig, BaseConfig, _attachmentContainers);
};

class IAnimalWish : public virtual Object {};

// One wish of an animal; it has no state yet.
class AnimalWish final : public IAnimalWish {};

class IAnimalWishesProvider : public LogicProviderInterface<IAnimalWishesProvider> {};

// Holds the wishes to come: it starts at once and keeps nothing.
class AnimalWishesProvider final : public BaseProvider, public IAnimalWishesProvider {
  Task<> OnRun() override { co_return; }
  void OnRelease() override {}

  STORED(AnimalWishesProvider, BaseProvider);
};

}  // namespace Tidewell
