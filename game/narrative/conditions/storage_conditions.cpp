#include <algorithm>

#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/popups/storage_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_handler.h"

namespace Tidewell {

namespace {

bool AnyHeld(const ConsumableCounts& counts) {
  return std::ranges::any_of(counts, [](const ConsumableCount& count) { return count.Count > 0; });
}

}  // namespace

// The player holds something that goes into storages of a kind, here or, where the environment says so, in the town.
class HasConsumablesCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    co_return CheckResult{.Result = AnyHeld(co_await ConsumableUtility::GetCurrentLocationConsumables(_storageKind))};
  }

  StorageKind _storageKind{};  // None for every kind.

  STORED(HasConsumablesCondition, BaseCondition, _storageKind);
};

// The storages of a kind are full.
class StorageIsFullCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    if (!_storageUpgradeConfig) co_return CheckResult{};
    const StorageFill fill = co_await _storageUpgradeConfig->GetStorageCapacity(_storageKind);
    co_return CheckResult{.Result = fill.Used >= fill.Capacity};
  }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets = BaseCondition::GetAssets();
    if (Alive(_locationItemConfig)) assets.emplace_back(_locationItemConfig->Address());
    return assets;
  }

  Ref<StorageUpgradesConfig> _storageUpgradeConfig;
  Ref<BaseLocationItemConfig> _locationItemConfig;  // Only loaded ahead.
  StorageKind _storageKind{};

  STORED(StorageIsFullCondition, BaseCondition, _storageUpgradeConfig, _locationItemConfig, _storageKind);
};

// The storage popup under a mark is open and shows something. `_notEmpty` goes back as the changes flag, which is what
// content that sets it relies on.
class StorageShowedCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto marks = ui ? ui->GetHandler<MarkHandler>() : nullptr;
    if (!marks || !marks->TryGetAny(_mark)) co_return CheckResult{};
    const auto popup = ui->TryGetElementModel<StoragePopupModel>(_mark);
    if (!popup) co_return CheckResult{};
    const bool holds = AnyHeld(co_await ConsumableUtility::GetAvailableConsumables(popup->StorageKind));
    co_return CheckResult{.Result = holds, .Changes = _notEmpty};
  }

  std::string _mark;
  bool _notEmpty = false;

  STORED(StorageShowedCondition, BaseCondition, _mark, _notEmpty);
};

REGISTER_STORED(HasConsumablesCondition);
REGISTER_STORED(StorageIsFullCondition);
REGISTER_STORED(StorageShowedCondition);

}  // namespace Tidewell
