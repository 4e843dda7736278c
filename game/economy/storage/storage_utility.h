#pragma once

#include "base/async/task.h"
#include "game/economy/storage/storage_kind.h"

namespace Tidewell {

class ConsumableConfig;
class StorageConfigsContainer;
class StorageUpgradeInfo;
class StorageUpgradesConfig;

// How a storage is read. A kind without settings fails whatever does not say otherwise.
namespace StorageUtility {

// Null for a kind without settings.
Task<Ref<StorageConfigsContainer>> GetStorageConfigsContainer(StorageKind storageKind);

// Empty for a storage without a booster, or without settings.
Task<std::string> TryGetStorageBoosterKind(StorageKind storageKind);

Task<Ref<ConsumableConfig>> GetCapacityConfig(StorageKind storageKind);
Task<Ref<ConsumableConfig>> GetLevelConfig(StorageKind storageKind);
Task<std::string> GetStorageFullnessKey(StorageKind storageKind);

// How much it holds now.
Task<int> GetStoreCount(StorageKind storageKind);

// With its upgrades and its booster.
Task<int> GetCapacity(StorageKind storageKind);
Task<int> GetCapacity(Ref<StorageConfigsContainer> storageConfig);

// The capacity to show: while there is none yet, that of the first of the levels, which may be null.
Task<int> GetCurrentCapacity(Ref<StorageUpgradesConfig> upgrades, StorageKind storageKind);

// The level's place among the storage's levels, or -1.
Task<int> GetUpgrageLevel(Ref<StorageUpgradeInfo> storageUpgradeInfo, StorageKind storageKind);

// The level that the capacity has reached, or the one so many steps from it, as far as the list goes.
Task<Ref<StorageUpgradeInfo>> GetCurrentStorageUpgradeInfo(Ref<StorageUpgradesConfig> upgrades,
                                                           StorageKind storageKind);
Task<Ref<StorageUpgradeInfo>> GetRelativeStorageUpgradeInfo(Ref<StorageUpgradesConfig> upgrades,
                                                            StorageKind storageKind, int offset);

}  // namespace StorageUtility
}  // namespace Tidewell
