#include "base/text/format.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

// The stored record keeps a tree's stage, counted from 1, as the last digit of its state: "producing3".
class FruitLocationItemMigrationData final : public LocationItemMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    const auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
    const char last = legacy->State.empty() ? '0' : legacy->State.back();
    if (model && last >= '1' && last <= '9') model->stage = last - '1';
    return model;
  }

  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override {
    const auto legacy = LocationItemMigrationData::MigrateTo(model);
    if (model->state == Config()->StartStateId()) legacy->State = Format("{}{}", GrowthOf(*model), model->stage + 1);
    return legacy;
  }

private:
  static const char* GrowthOf(const LocationItemModel& model) {
    if (model.contracts.empty()) return "idle";
    const Contract& contract = *model.contracts.front();
    return contract.Processing ? "producing" : contract.Complete ? "complete" : "idle";
  }
};

// The config of a fruit tree. Its migration table leads each of those stored states back to its start state.
class FruitTreeLocationItemConfig final : public LocationItemConfig {
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override {
    return New<FruitLocationItemMigrationData>();
  }

  STORED(FruitTreeLocationItemConfig, LocationItemConfig);
};

REGISTER_CHECKED_STORED(FruitTreeLocationItemConfig);

}  // namespace Tidewell
