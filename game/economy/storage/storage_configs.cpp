/*
 * Checks the stored levels of a storage and looks things up: the level that a capacity reaches,
 * the fill of a storage, the settings for a kind. The validators return their problems as texts,
 * and an empty list means there are none. The fill comes from StorageUtility, which in turn finds
 * a storage's settings through the lookup here.
 */
#include "game/economy/storage/storage_configs.h"

#include "game/core/collections/lists.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/storage/storage_utility.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(StorageUpgradeInfo);
REGISTER_CHECKED_STORED(StorageUpgradesConfig);

std::vector<std::string> StorageUpgradeInfo::Validate() const {
  if (_capacity > 0) return {};
  return {"_capacity: a storage's level holds at least 1"};
}

// The first level is where a storage starts, so only the later ones are bought.
std::vector<std::string> StorageUpgradesConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t level = 1; level < UpgradesInfo.size(); ++level)
    if (UpgradesInfo.at(level) && UpgradesInfo.at(level)->UpgradePriceInfos().empty())
      problems.push_back("UpgradesInfo[" + std::to_string(level) +
                         "]._upgradePriceInfos: a level after the first has its price");
  return problems;
}
REGISTER_STORED(StorageConfigsContainer);
REGISTER_STORED(StorageConsumableConfig);

// Walks down from the last level, so it relies on capacities that rise along the list. With levels
// of 50, 75 and 100, a capacity of 80 gives 1. A capacity of 10 gives 0, because the walk stops
// there without comparing.
size_t StorageUpgradesConfig::LevelFor(int capacity) const {
  if (UpgradesInfo.empty()) throw NotFoundError(Uid() + " has no levels");
  size_t level = UpgradesInfo.size() - 1;
  while (level > 0 && UpgradesInfo.at(level)->Capacity() > capacity) --level;
  return level;
}

Task<StorageFill> StorageUpgradesConfig::GetStorageCapacity(StorageKind storageKind) const {
  const int used = co_await StorageUtility::GetStoreCount(storageKind);
  co_return {used, co_await StorageUtility::GetCapacity(storageKind)};
}

Ref<StorageConfigsContainer> StorageConsumableConfig::GetStorageConfigsContainer(StorageKind storageKind) const {
  return Find(_storageConfigsContainers,
              [&](const auto& storage) { return storage->GetStorageKind().Intersect(storageKind); });
}

}  // namespace Tidewell
