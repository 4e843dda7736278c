/*
 * Keeps a running count of what the products storage and the silo hold and can hold, so that a
 * check for room needs no loading. At the start it adds up the goods held, then attaches each
 * storage's settings, then works out the capacities. After that, consumable changes move the used
 * amounts by their difference, while capacities are computed anew when a message may have altered
 * them. Callers first turn attachments into a requirement and then ask whether it fits.
 */
#include "game/economy/storage/storage_provider.h"

#include <algorithm>
#include <map>

#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumables_model_extensions.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_messages.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {
namespace {

struct StorageRequirement final : IStorageRequirement {
  const std::vector<Share>& Counts() const override { return Shares; }

  // Sums the counts of equal kinds and appends a new kind at the end, which keeps the order of
  // first mention. Adding 3 of kind 2, 1 of kind 4 and 2 of kind 2 leaves 5 and 1.
  void Add(StorageKind kind, int count) {
    const auto found = std::ranges::find(Shares, kind, &Share::Kind);
    (found == Shares.end() ? Shares.emplace_back(kind) : *found).Count += count;
  }

  std::vector<Share> Shares;
};

}  // namespace

// Counts once at its start, and follows the messages from then on.
class StorageProvider final : public BaseProvider, public IStorageProvider {
public:
  Ref<IStorageRequirement> CreateStorageRequirement(
      const std::vector<Ref<IItemConsumableAttachment>>& attachments) const override {
    const auto requirement = New<StorageRequirement>();
    for (const auto& attachment : attachments) {
      const StorageKind kind = attachment->GetItemConsumableConfig()->GetStorageKind();
      // Goods outside the tracked storages need no room, so they leave no share behind.
      if (kind.Intersect(_trackingFlags)) requirement->Add(kind, attachment->Count());
    }
    return requirement->Shares.empty() ? nullptr : requirement;
  }

  std::optional<StorageFullness> GetStorageFullness(const Ref<IStorageRequirement>& requirement) const override {
    if (!requirement) return std::nullopt;
    for (const auto& [kind, count] : requirement->Counts()) {
      const auto found = _storages.find(kind.Flags());
      // A kind without an entry, such as one that names both storages, gets a default Storage
      // whose capacity of 0 counts as full.
      const Storage storage = found == _storages.end() ? Storage() : found->second;
      // Filling a storage exactly is allowed: with 48 used of 50, a share of 2 fits and a share of
      // 3 does not.
      if (storage.Capacity == 0 || storage.Used + count > storage.Capacity)
        return StorageFullness{kind, storage.Settings ? storage.Settings->StorageFullnessKey() : ""};
    }
    return std::nullopt;
  }

private:
  struct Storage {
    Ref<StorageConfigsContainer> Settings;
    int64_t Used = 0;
    int Capacity = 0;
  };

  static std::vector<StorageKind> StorageKinds() {
    return {Global::Config::Kind::ProductsStorage(), Global::Config::Kind::SiloStorage()};
  }

  Task<> OnRun() override {
    // The flags come first because UpdateStorageSpace ignores any kind that does not meet them.
    for (const StorageKind kind : StorageKinds()) _trackingFlags |= kind.Flags();
    try {
      co_await InitStorageUsed();
      // The settings have to be in place before UpdateCapacity, which skips a storage that has
      // none.
      co_await LoadCapacityKeys();
      co_await UpdateCapacity();
    } catch (const CancelledError&) {
      // A cancelled start must not go on to subscribe, whereas any other failure is logged and the
      // subscriptions are still made.
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    _subscriptions += Message::Booster::Activated::Subscribe(
        this, [this](const auto& activated) { OnBoosterChanged(activated.BoosterConfig->Kind()); });
    _subscriptions +=
        Message::Booster::End::Subscribe(this, [this](const auto& end) { OnBoosterChanged(end.BoosterKind); });
    _subscriptions += Message::Other::UpdateConsumables::Subscribe(this, &StorageProvider::OnConsumablesChanged);
    _subscriptions += Message::Storage::Upgrade::Subscribe(this, &StorageProvider::UpdateCapacity);
  }

  void OnRelease() override {
    _subscriptions.Clear();
    _storages.clear();
  }

  Task<> InitStorageUsed() {
    const auto held = ConsumablesModelExtensions::GetConsumables(*ProfileServiceUtility::GetModel<IConsumablesModel>());
    std::vector<Task<Ref<ItemConsumableConfig>>> loads;
    for (const ConsumableCount& goods : held)
      loads.push_back(TryLoadConsumableConfigCommand<ItemConsumableConfig>(goods.Uid).Execute());
    // Each load shares its index with the goods it was started for, and goods whose config comes
    // back null are left out of the count.
    for (size_t index = 0; index < held.size(); ++index)
      if (const auto config = co_await loads.at(index))
        UpdateStorageSpace(config->GetStorageKind(), held.at(index).Count);
  }

  Task<> LoadCapacityKeys() {
    for (const StorageKind kind : StorageKinds()) {
      const auto settings = co_await StorageUtility::GetStorageConfigsContainer(kind);
      _storages[kind.Flags()].Settings = &*settings;
    }
  }

  Task<> UpdateCapacity() {
    // Iterates over a copy, because the map can change while the loop is suspended at the await.
    for (const auto& [flags, storage] : std::map(_storages)) {
      if (!storage.Settings) continue;
      const int capacity = co_await StorageUtility::GetCapacity(storage.Settings);
      // OnRelease may have emptied the map during the await, and an entry that is gone must not be
      // created again.
      if (_storages.contains(flags)) _storages.at(flags).Capacity = capacity;
    }
  }

  void UpdateStorageSpace(StorageKind kind, int64_t change) {
    // Only a kind that names a single storage is counted. Flags of 6 fail IsValid, as 6 & 5 is 4,
    // while 2 & 1 and 4 & 3 are both 0. The change may be negative.
    if (kind.Intersect(_trackingFlags) && kind.IsValid()) _storages[kind.Flags()].Used += change;
  }

  void OnConsumablesChanged(const Message::Other::UpdateConsumables& update) {
    bool changesCapacity = false;
    for (const auto& change : update.Consumables) {
      // A count that goes from 7 to 4 adds -3. Widening before the subtraction keeps the
      // difference from overflowing an int.
      if (const auto goods = As<ItemConsumableConfig>(change.Config))
        UpdateStorageSpace(goods->GetStorageKind(), int64_t{change.CurrentCount} - change.PreviousCount);
      // One match anywhere in the message is enough, and the capacities are then computed once
      // after the loop rather than for each change.
      changesCapacity |= AnyStorage([&](const StorageConfigsContainer& settings) {
        const auto& capacity = settings.StorageCapacityConsumableConfig();
        const std::string& uid = change.Config->Uid();
        return (capacity && capacity->Uid() == uid) || settings.ConsumableCapacityUpgradeId() == uid;
      });
    }
    if (changesCapacity) UpdateCapacity().Forget();
  }

  void OnBoosterChanged(const std::string& boosterKind) {
    if (AnyStorage([&](const StorageConfigsContainer& settings) { return settings.BoosterKind() == boosterKind; }))
      UpdateCapacity().Forget();
  }

  bool AnyStorage(const std::function<bool(const StorageConfigsContainer&)>& test) const {
    return std::ranges::any_of(
        _storages, [&](const auto& entry) { return entry.second.Settings && test(*entry.second.Settings); });
  }

  // An entry may exist before its settings do, since counting the goods creates it first; hence
  // the null checks on Settings.
  std::map<int, Storage> _storages;  // By the flags of their kinds.
  int _trackingFlags = 0;
  Subscriptions _subscriptions;

  STORED(StorageProvider, BaseProvider);
};

REGISTER_STORED(StorageProvider);

}  // namespace Tidewell
