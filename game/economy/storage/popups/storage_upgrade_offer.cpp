/*
 * Builds the model from which the upgrade popup is shown, and carries out the capacity and level
 * gain once the price is paid. Capacity and level are themselves kept as consumables, so an
 * upgrade adds amounts of both in one command. The offer keeps a callback with copies of all it
 * needs; the popup calls it after spending, and the caller's onUpgraded runs when the amounts are
 * in.
 */
#include "game/analytics/data/analytic_data_utility.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/storage/popups/storage_upgrade_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"

namespace Tidewell {
namespace {

// Takes its arguments by value: the caller does not wait for the task, so references could dangle
// after the first suspension. onUpgraded comes last, so that it finds the new capacity.
Task<> RaiseStorage(AddConsumablesCommand capacityAndLevel, std::function<Task<>()> onUpgraded) {
  co_await capacityAndLevel.Execute();
  Message::Other::Event::Publish("upgrade_storage");
  co_await onUpgraded();
}

}  // namespace

int StorageUpgradePopupModel::AddedCapacity() const {
  return NextUpgradeStorageInfo->Capacity() - CurrentUpgradeStorageInfo->Capacity();
}

Task<Ref<StorageUpgradePopupModel>> CreateStorageUpgradeOffer(StorageKind kind, Ref<StorageUpgradesConfig> upgrades,
                                                              std::string titleKey,
                                                              std::function<Task<>()> onUpgraded) {
  const auto offer = New<StorageUpgradePopupModel>();
  offer->StorageKind = kind;
  offer->TitleKey = std::move(titleKey);
  offer->CurrentUpgradeStorageInfo = co_await StorageUtility::GetCurrentStorageUpgradeInfo(upgrades, kind);
  offer->NextUpgradeStorageInfo = co_await StorageUtility::GetRelativeStorageUpgradeInfo(upgrades, kind, 1);
  // When the step ahead gives the same entry, AddedCapacity would be zero. Stepping the current
  // entry back instead gives the last step: with entries of 50, 75 and 100, the top level yields
  // 100 - 75 = 25.
  if (offer->NextUpgradeStorageInfo == offer->CurrentUpgradeStorageInfo)
    offer->CurrentUpgradeStorageInfo = co_await StorageUtility::GetRelativeStorageUpgradeInfo(upgrades, kind, -1);
  offer->CurrentCapacity = co_await StorageUtility::GetCurrentCapacity(upgrades, kind);
  offer->ConsumableStoreCount = co_await StorageUtility::GetStoreCount(kind);

  const auto capacityConfig = co_await StorageUtility::GetCapacityConfig(kind);
  const auto levelConfig = co_await StorageUtility::GetLevelConfig(kind);
  const std::string storageName = co_await AnalyticDataUtility::GetStorageName(kind);
  offer->UpgradeStorage = [capacityConfig, levelConfig, storageName, onUpgraded](int capacity, int level) {
    const AddConsumablesCommand add{.Consumables = {{capacityConfig, capacity}, {levelConfig, level}},
                                    .SourceActionName = "upgrade",
                                    .SourceObjectName = storageName};
    RaiseStorage(add, onUpgraded).Forget();
  };
  co_return offer;
}

}  // namespace Tidewell
