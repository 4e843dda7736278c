#include "game/location_items/configs/location_item_config.h"

#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

Ref<BaseLocationItemMigrationData> LocationItemConfig::CreateMigrationData() const {
  return New<LocationItemMigrationData>();
}

Ref<BaseLocationItemMigrationData> DummyLocationItemConfig::CreateMigrationData() const {
  return New<DummyLocationItemMigrationData>();
}

REGISTER_STORED(LocationItemConfig);
REGISTER_STORED(DummyLocationItemConfig);

}  // namespace Tidewell
