#pragma once

#include "base/async/task.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/configs/consumable_quantity_info.h"
#include "game/economy/storage/storage_kind.h"

namespace Tidewell {

class ConsumableConfig;

// One level of a storage.
class StorageUpgradeInfo final : public virtual Object {
public:
  // What it costs to reach.
  const std::vector<ConsumableQuantityInfo>& UpgradePriceInfos() const { return _upgradePriceInfos; }
  int Capacity() const { return _capacity; }

  std::vector<std::string> Validate() const;

private:
  std::vector<ConsumableQuantityInfo> _upgradePriceInfos;
  int _capacity = 0;

  STORED(StorageUpgradeInfo, Object, _upgradePriceInfos, _capacity);
};

struct StorageFill {
  bool IsFull() const { return Used >= Capacity; }
  float Share() const { return Capacity > 0 ? static_cast<float>(Used) / static_cast<float>(Capacity) : 0; }

  int Used = 0;
  int Capacity = 0;
};

// A storage's levels, from the first on. Which one it is at follows from its capacity.
class StorageUpgradesConfig final : public BaseConfig {
public:
  // The last that the capacity reaches, or the first. With no levels it is a NotFoundError.
  size_t LevelFor(int capacity) const;

  Task<StorageFill> GetStorageCapacity(StorageKind storageKind) const;

  std::vector<std::string> Validate() const;

  std::vector<Ref<StorageUpgradeInfo>> UpgradesInfo;

  STORED(StorageUpgradesConfig, BaseConfig, UpgradesInfo);
};

// The settings of one storage. The profile has no record of it: its capacity and level are counts of consumables.
class StorageConfigsContainer final : public virtual Object {
public:
  StorageKind GetStorageKind() const { return _storageKind; }
  const Ref<ConsumableConfig>& StorageCapacityConsumableConfig() const { return _storageCapacityConsumableConfig; }
  const Ref<ConsumableConfig>& StorageFilledConsumableConfig() const { return _storageFilledConsumableConfig; }
  const Ref<ConsumableConfig>& StorageLevelConsumableConfig() const { return _storageLevelConsumableConfig; }
  const Ref<StorageUpgradesConfig>& GetStorageUpgradesConfig() const { return _storageUpgradesConfig; }
  const std::string& StorageNameKey() const { return _storageNameKey; }
  const std::string& StorageFullnessKey() const { return _storageFullnessKey; }
  const std::string& BoosterKind() const { return _boosterKind; }
  const std::string& ConsumableCapacityUpgradeId() const { return _consumableCapacityUpgradeId; }

private:
  StorageKind _storageKind;
  Ref<ConsumableConfig> _storageCapacityConsumableConfig;
  Ref<ConsumableConfig> _storageFilledConsumableConfig;
  Ref<ConsumableConfig> _storageLevelConsumableConfig;
  Ref<StorageUpgradesConfig> _storageUpgradesConfig;
  TextKey _storageNameKey;
  TextKey _storageFullnessKey;
  std::string _boosterKind;                  // Of the temporary booster that scales the capacity, if any.
  std::string _consumableCapacityUpgradeId;  // A further consumable whose count adds to it, if any.

  STORED(StorageConfigsContainer, Object, _storageKind, _storageCapacityConsumableConfig,
         _storageFilledConsumableConfig, _storageLevelConsumableConfig, _storageUpgradesConfig, _storageNameKey,
         _storageFullnessKey, _boosterKind, _consumableCapacityUpgradeId);
};

// The settings of all storages.
class StorageConsumableConfig final : public BaseConfig {
public:
  const std::vector<Ref<StorageConfigsContainer>>& StorageConfigsContainers() const {
    return _storageConfigsContainers;
  }

  // The first whose kind matches, or null.
  Ref<StorageConfigsContainer> GetStorageConfigsContainer(StorageKind storageKind) const;

private:
  std::vector<Ref<StorageConfigsContainer>> _storageConfigsContainers;

  STORED(StorageConsumableConfig, BaseConfig, _storageConfigsContainers);
};

}  // namespace Tidewell
