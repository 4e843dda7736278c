#include "game/location_items/configs/location_item_config.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

// The stored record keeps a field's end of life as its build time.
class FieldLocationItemMigrationData final : public LocationItemMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    const auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
    if (model) model->endTime = legacy->BuildTime;
    return model;
  }

  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override {
    const auto legacy = LocationItemMigrationData::MigrateTo(model);
    if (legacy) legacy->BuildTime = model->endTime;
    return legacy;
  }
};

// A crop field: an ordinary item, but for how a field of an older save is read.
class FieldLocationItemConfig final : public LocationItemConfig {
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override {
    return New<FieldLocationItemMigrationData>();
  }

  STORED(FieldLocationItemConfig, LocationItemConfig);
};

REGISTER_CHECKED_STORED(FieldLocationItemConfig);

}  // namespace Tidewell
