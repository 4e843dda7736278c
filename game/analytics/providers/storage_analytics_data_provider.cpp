/*
 * Sends one event when a storage is found full and another when one is upgraded. Each message
 * starts a coroutine that finds the storage's config container, reads its level, awaits the
 * storage's name and sends the event; the overlap event also tells whether the next upgrade is
 * affordable and whether the player is in town. OnRun has to finish loading the storage configs
 * before either can succeed.
 */
#include "game/analytics/data/analytic_data_utility.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_messages.h"

namespace Tidewell {

// Tells our own backend when a storage was found full, and when one was enlarged.
class StorageAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  Task<> OnRun() override {
    co_await LocationAwareAnalyticsDataProvider::OnRun();
    _profileService = co_await Session::Service::RunAndGet<IProfileService>();
    _storageConsumableConfig = co_await Global::Config::Consumable::LoadStorageConsumableConfig();
  }

  void OnRelease() override {
    LocationAwareAnalyticsDataProvider::OnRelease();
    _storageConsumableConfig = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // The handler does not wait for the event to be sent. Only the storage kind is passed on, by
    // value, so the coroutine does not depend on the message after a suspension.
    subscriptions.push_back(Message::State::StorageFull::Subscribe(
        this, [this](const auto& message) { Guarded(SendOverlapEvent(message.StorageKind)).Forget(); }, 0));
    subscriptions.push_back(Message::State::StorageUpgraded::Subscribe(
        this, [this](const auto& message) { Guarded(SendUpgradeEvent(message.StorageKind)).Forget(); }, 0));
    return subscriptions;
  }

  Ref<StorageConfigsContainer> FindContainer(StorageKind storageKind) const {
    // The config is null until OnRun has loaded it and again after OnRelease. The callers are
    // coroutines, so the throw reaches Guarded through their Task; a missing container is only
    // logged and returned as null, and the callers stop.
    if (!_storageConsumableConfig) throw Error("the storage settings are not loaded yet");
    const auto container = _storageConsumableConfig->GetStorageConfigsContainer(storageKind);
    if (!container) Log::Error("StorageAnalyticsDataProvider: storage configs container is null!");
    return container;
  }

  // The level is kept as the count of a consumable, so a count of 3 means level 3. The container
  // must not be null.
  static int StorageLevel(const Ref<StorageConfigsContainer>& container) {
    return ConsumableUtility::GetConsumableCount(container->StorageLevelConsumableConfig()->Uid());
  }

  Task<> SendOverlapEvent(StorageKind storageKind) {
    const auto container = FindContainer(storageKind);
    if (!container) co_return;
    const int level = StorageLevel(container);
    // The 1 asks for the upgrade one step ahead; a null result is accepted and makes can_upgrade
    // false.
    const auto nextUpgrade =
        co_await StorageUtility::GetRelativeStorageUpgradeInfo(container->GetStorageUpgradesConfig(), storageKind, 1);
    const bool inTown = _locationService->GetCurrentLocationUid() == Global::Config::TownLocation()->Uid();
    const std::string storageName = co_await AnalyticDataUtility::GetStorageName(storageKind);
    const bool canUpgrade = co_await CanUpgrade(nextUpgrade);

    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, _overlapSubtype);
    parameters.Add(_storageNameKey, storageName);
    parameters.Add(_storageLevelKey, static_cast<int32_t>(level));
    parameters.Add(_canUpgradeKey, canUpgrade);
    parameters.Add(_inTownKey, inTown);
    SendEvent(std::move(parameters));
  }

  Task<> SendUpgradeEvent(StorageKind storageKind) {
    const auto container = FindContainer(storageKind);
    if (!container) co_return;
    // Read before the name is awaited, so a change of level during that wait does not show in the
    // event.
    const int level = StorageLevel(container);
    const std::string storageName = co_await AnalyticDataUtility::GetStorageName(storageKind);

    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, _upgradeSubtype);
    parameters.Add(_storageNameKey, storageName);
    parameters.Add(_storageLevelKey, static_cast<int32_t>(level));
    SendEvent(std::move(parameters));
  }

  // False without an upgrade or as soon as one price cannot be met in full: lacking counts of 0
  // and 2 give false, 0 and 0 give true, and so does an empty price list. The Ref is taken by
  // value to keep the info alive across the awaits.
  static Task<bool> CanUpgrade(Ref<StorageUpgradeInfo> upgradeInfo) {
    if (!upgradeInfo) co_return false;
    for (const ConsumableQuantityInfo& price : upgradeInfo->UpgradePriceInfos())
      if (co_await ConsumableUtility::GetLackingConsumableCount(price) > 0) co_return false;
    co_return true;
  }

  std::string _overlapSubtype = "overlap";
  std::string _upgradeSubtype = "upgrade";
  std::string _storageLevelKey = "storage_level";
  std::string _storageNameKey = "storage_type";
  std::string _canUpgradeKey = "can_upgrade";
  std::string _inTownKey = "in_town";
  Ref<StorageConsumableConfig> _storageConsumableConfig;

  STORED(StorageAnalyticsDataProvider, LocationAwareAnalyticsDataProvider, _overlapSubtype, _upgradeSubtype,
         _storageLevelKey, _storageNameKey, _canUpgradeKey, _inTownKey);
};

REGISTER_STORED(StorageAnalyticsDataProvider);

}  // namespace Tidewell
