#pragma once

#include "game/location_items/configs/location_item_config.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

class SubLocationItemModel;

// The stone pier's record keeps what was dropped on its quay. The legacy layout keeps those cells relative to the
// pier, and their contracts as four loose values each.
class StonePierLocationItemMigrationData final : public LocationItemMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override;
  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override;

  static void MigrateSubContractsFrom(const SubLocationItemModel& from, SubLocationItemModel& to);
  static void MigrateSubContractsTo(const SubLocationItemModel& from, SubLocationItemModel& to);
};

class StonePierLocationItemConfig final : public LocationItemConfig {
protected:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

  STORED(StonePierLocationItemConfig, LocationItemConfig);
};

}  // namespace Tidewell
