/*
 * Reads the state of a storage from its settings and from the player's consumable counts, and
 * computes it anew on each call. The settings are found by kind, and they name the consumables
 * that make up the capacity and the booster that scales it. A level is derived from that capacity
 * through the list of upgrades, so whatever changes the capacity can also change the level
 * reported here.
 */
#include "game/economy/storage/storage_utility.h"

#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/storage_configs.h"

namespace Tidewell {

Task<Ref<StorageConfigsContainer>> StorageUtility::GetStorageConfigsContainer(StorageKind storageKind) {
  co_return (co_await Global::Config::Consumable::LoadStorageConsumableConfig())
      ->GetStorageConfigsContainer(storageKind);
}

Task<std::string> StorageUtility::TryGetStorageBoosterKind(StorageKind storageKind) {
  // Settings may be null here, which this method answers with an empty kind, while the getters
  // below dereference them and need a kind that has settings.
  const auto storage = co_await GetStorageConfigsContainer(storageKind);
  co_return storage ? storage->BoosterKind() : "";
}

Task<Ref<ConsumableConfig>> StorageUtility::GetCapacityConfig(StorageKind storageKind) {
  co_return (co_await GetStorageConfigsContainer(storageKind))->StorageCapacityConsumableConfig();
}

Task<Ref<ConsumableConfig>> StorageUtility::GetLevelConfig(StorageKind storageKind) {
  co_return (co_await GetStorageConfigsContainer(storageKind))->StorageLevelConsumableConfig();
}

Task<std::string> StorageUtility::GetStorageFullnessKey(StorageKind storageKind) {
  co_return (co_await GetStorageConfigsContainer(storageKind))->StorageFullnessKey();
}

Task<int> StorageUtility::GetStoreCount(StorageKind storageKind) {
  int stored = 0;
  for (const ConsumableCount& goods : co_await ConsumableUtility::GetAvailableConsumables(storageKind))
    stored += goods.Count;
  co_return stored;
}

Task<int> StorageUtility::GetCapacity(StorageKind storageKind) {
  co_return co_await GetCapacity(co_await GetStorageConfigsContainer(storageKind));
}

// Adds the counts of up to two consumables and applies the booster to the sum. With 50 of the
// capacity consumable and 10 of the upgrade one, the effect is applied to 60, not to the 50 alone.
Task<int> StorageUtility::GetCapacity(Ref<StorageConfigsContainer> storageConfig) {
  Ref<IBoosterModule> booster;
  if (!storageConfig->BoosterKind().empty())
    booster = co_await GetBoosterModuleCommand{storageConfig->BoosterKind()}.Execute();

  int capacity = 0;
  if (const auto& config = storageConfig->StorageCapacityConsumableConfig())
    capacity += ConsumableUtility::GetConsumableCount(config->Uid());
  if (const std::string& uid = storageConfig->ConsumableCapacityUpgradeId(); !uid.empty())
    capacity += ConsumableUtility::GetConsumableCount(uid);
  // CurrentEffect is unwrapped only after HasEffect has confirmed that there is one; otherwise the
  // plain sum is the answer.
  co_return booster && booster->HasEffect() ? BoosterUtility::ApplyEffect(booster->CurrentEffect().value(), capacity)
                                            : capacity;
}

Task<int> StorageUtility::GetCurrentCapacity(Ref<StorageUpgradesConfig> upgrades, StorageKind storageKind) {
  const int capacity = co_await GetCapacity(storageKind);
  // Only a capacity of 0 or less falls back to the first level, and only if there is a list with a
  // level in it.
  if (capacity > 0 || !upgrades || upgrades->UpgradesInfo.empty()) co_return capacity;
  co_return upgrades->UpgradesInfo.front()->Capacity();
}

Task<int> StorageUtility::GetUpgrageLevel(Ref<StorageUpgradeInfo> storageUpgradeInfo, StorageKind storageKind) {
  const auto storage = co_await GetStorageConfigsContainer(storageKind);
  // Searches the levels from the storage's own settings, so an info taken from a different list is
  // not found.
  co_return IndexOf(storage->GetStorageUpgradesConfig()->UpgradesInfo, storageUpgradeInfo);
}

Task<Ref<StorageUpgradeInfo>> StorageUtility::GetCurrentStorageUpgradeInfo(Ref<StorageUpgradesConfig> upgrades,
                                                                           StorageKind storageKind) {
  return GetRelativeStorageUpgradeInfo(std::move(upgrades), storageKind, 0);
}

Task<Ref<StorageUpgradeInfo>> StorageUtility::GetRelativeStorageUpgradeInfo(Ref<StorageUpgradesConfig> upgrades,
                                                                            StorageKind storageKind, int offset) {
  // The level is made signed so that a negative offset cannot wrap around: level 0 with offset -1
  // gives -1, which is clamped to 0. With three levels, level 2 and offset 1 give 3, clamped to 2,
  // so the last level is returned again. An empty list never gets as far as the clamp, because
  // LevelFor throws.
  const auto level = static_cast<int64_t>(upgrades->LevelFor(co_await GetCapacity(storageKind)));
  co_return upgrades->UpgradesInfo.at(std::clamp<int64_t>(level + offset, 0, std::ssize(upgrades->UpgradesInfo) - 1));
}

}  // namespace Tidewell
