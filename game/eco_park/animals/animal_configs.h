#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/object/enum.h"
#include "engine/render/sprite.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment_container.h"

namespace Tidewell {

// An animal's place in its family.
enum class AnimalType { Dad, Mom, Junior };
ENUM_NAMES(AnimalType, Dad, Mom, Junior);

// An animal of the eco park. It is a consumable too: the animal has come home while the player holds one of it.
class IAnimalConfig : public virtual IConsumableConfig {
public:
  virtual Tidewell::AnimalType GetAnimalType() const = 0;
  virtual const Ref<Sprite>& Avatar() const = 0;
  virtual const Ref<Sprite>& BigAvatar() const = 0;
  virtual float MoveSpeed() const = 0;  // Path-length units a second.
  virtual const ConsumableInfo& RescueCostConsumable() const = 0;
  virtual const Ref<AttachmentContainer>& RescueRewards() const = 0;
  virtual const AssetReference& ViewReference() const = 0;
  virtual int RequiredHappinessLevel() const = 0;
};

class AnimalConfig final : public ConsumableConfig, public IAnimalConfig {
public:
  Tidewell::AnimalType GetAnimalType() const override { return _animalType; }
  const Ref<Sprite>& Avatar() const override { return _avatar; }
  const Ref<Sprite>& BigAvatar() const override { return _bigAvatar; }
  float MoveSpeed() const override { return _moveSpeed; }
  const ConsumableInfo& RescueCostConsumable() const override { return _rescueCostConsumable; }
  const Ref<AttachmentContainer>& RescueRewards() const override { return _rescueRewards; }
  const AssetReference& ViewReference() const override { return _viewReference; }
  int RequiredHappinessLevel() const override { return _requiredHappinessLevel; }

  std::vector<std::string> Validate() const;

private:
  Tidewell::AnimalType _animalType = Tidewell::AnimalType::Dad;
  // Content that nothing reads yet: the price and the rewards of a rescue, and the happiness it needs.
  ConsumableInfo _rescueCostConsumable;
  Ref<AttachmentContainer> _rescueRewards;
  AssetReference _viewReference;
  int _requiredHappinessLevel = 0;
  float _moveSpeed = 1;
  Ref<Sprite> _avatar;
  Ref<Sprite> _bigAvatar;

  STORED(AnimalConfig, ConsumableConfig, _animalType, _rescueCostConsumable, _rescueRewards, _viewReference,
         _requiredHappinessLevel, _moveSpeed, _avatar, _bigAvatar);
};

// One step of an animals house: its price, the level it leads to, its picture and its reward.
struct AnimalsHouseUpgradeItemInfo {
  std::vector<ConsumableInfo> _upgradeCostConsumables;
  int _upgradeLevel = 0;
  Ref<Sprite> _houseSprite;
  Ref<AttachmentContainer> _attachmentContainer;

  const std::vector<ConsumableInfo>& UpgradeCostConsumables() const { return _upgradeCostConsumables; }
  int UpgradeLevel() const { return _upgradeLevel; }
  const Ref<Sprite>& HouseSprite() const { return _houseSprite; }
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }

  STORED_RECORD(_upgradeCostConsumables, _upgradeLevel, _houseSprite, _attachmentContainer);
};

class IAnimalsFamilyConfig : public virtual IConfig {
public:
  // The consumable whose count is the house's level.
  virtual const Ref<ItemConsumableConfig>& LevelConfig() const = 0;
  virtual Task<std::vector<Ref<IAnimalConfig>>> LoadAnimals() const = 0;
  virtual const std::string& HeaderLocalizationKey() const = 0;
  virtual const std::vector<AnimalsHouseUpgradeItemInfo>& UpgradeHouseInfos() const = 0;
  // The first step that leads to that level; none past the last.
  virtual std::optional<AnimalsHouseUpgradeItemInfo> GetUpgradeItemInfo(int level) const = 0;
};

// A family of animals with the steps of their house.
class AnimalsFamilyConfig final : public BaseConfig, public IAnimalsFamilyConfig {
public:
  const Ref<ItemConsumableConfig>& LevelConfig() const override { return _levelConfigReference; }
  Task<std::vector<Ref<IAnimalConfig>>> LoadAnimals() const override;
  const std::string& HeaderLocalizationKey() const override { return _headerLocalizationKey; }
  const std::vector<AnimalsHouseUpgradeItemInfo>& UpgradeHouseInfos() const override { return _upgradeHouseItemInfos; }
  std::optional<AnimalsHouseUpgradeItemInfo> GetUpgradeItemInfo(int level) const override;
  const std::vector<Ref<AnimalConfig>>& Animals() const { return _animals; }

  std::vector<std::string> Validate() const;

private:
  std::string _headerLocalizationKey;
  Ref<ItemConsumableConfig> _levelConfigReference;
  std::vector<AnimalsHouseUpgradeItemInfo> _upgradeHouseItemInfos;  // In the order shown.
  std::vector<Ref<AnimalConfig>> _animals;

  STORED(AnimalsFamilyConfig, BaseConfig, _headerLocalizationKey, _levelConfigReference, _upgradeHouseItemInfos,
         _animals);
};

// A family as the animals book shows it.
struct AnimalsFamily {
  std::vector<Ref<IAnimalConfig>> Animals;
  Ref<Sprite> FamilyIcon;
  Ref<Sprite> LockedFamilyIcon;
};

struct AnimalFamilyItem {
  Ref<AnimalsFamilyConfig> _familyConfig;
  Ref<Sprite> _familyIcon;
  Ref<Sprite> _lockedFamilyIcon;

  STORED_RECORD(_familyConfig, _familyIcon, _lockedFamilyIcon);
};

class IAnimalsFamiliesConfig : public virtual IConfig {
public:
  virtual const std::vector<AnimalFamilyItem>& Families() const = 0;
};

// Every family of the park, with its pictures for the book.
class AnimalsFamiliesConfig final : public BaseConfig, public IAnimalsFamiliesConfig {
public:
  const std::vector<AnimalFamilyItem>& Families() const override { return _families; }
  Task<std::vector<AnimalsFamily>> LoadFamilies() const;

  std::vector<std::string> Validate() const;

private:
  std::vector<AnimalFamilyItem> _families;

  STORED(AnimalsFamiliesConfig, BaseConfig, _families);
};

// The animals' wishes, as content only: nothing plays them yet.
struct AnimalWishByLevelItem {
  int _level = 0;
  int64_t _timeoutDurationInSeconds = 0;
  int64_t _lifeTimeDurationInSeconds = 0;
  int _giftThresholdCount = 0;
  AssetReference _rewardPoolConfigReference;

  int Level() const { return _level; }
  std::chrono::seconds TimeoutDurationInSeconds() const { return std::chrono::seconds(_timeoutDurationInSeconds); }
  std::chrono::seconds LifeTimeDurationInSeconds() const { return std::chrono::seconds(_lifeTimeDurationInSeconds); }
  int GiftThresholdCount() const { return _giftThresholdCount; }
  const AssetReference& RewardPoolConfigReference() const { return _rewardPoolConfigReference; }

  std::vector<std::string> Validate() const;

  STORED_RECORD(_level, _timeoutDurationInSeconds, _lifeTimeDurationInSeconds, _giftThresholdCount,
                _rewardPoolConfigReference);
};

class IAnimalWishConfig : public virtual IConfig {
public:
  virtual const std::string& NameLocalizationKey() const = 0;
  virtual const Ref<Sprite>& Icon() const = 0;
  // The last entry at or below the level; the first when all are above it; none without entries.
  virtual std::optional<AnimalWishByLevelItem> GetByLevel(int level) const = 0;
};

class AnimalWishConfig final : public BaseConfig, public IAnimalWishConfig {
public:
  const std::string& NameLocalizationKey() const override { return _nameLocalizationKey; }
  const Ref<Sprite>& Icon() const override { return _iconSprite; }
  std::optional<AnimalWishByLevelItem> GetByLevel(int level) const override;

  std::vector<std::string> Validate() const;

private:
  Ref<Sprite> _iconSprite;
  std::string _nameLocalizationKey;
  std::vector<AnimalWishByLevelItem> _wishes;

  STORED(AnimalWishConfig, BaseConfig, _iconSprite, _nameLocalizationKey, _wishes);
};

}  // namespace Tidewell
