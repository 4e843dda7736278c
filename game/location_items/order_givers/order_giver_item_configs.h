#pragma once

#include "game/location_items/configs/location_item_config.h"

namespace Tidewell {

// The pier's item: its orders are stored with it, in the legacy layout too.
class PierLocationItemConfig final : public LocationItemConfig {
protected:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

  STORED(PierLocationItemConfig, LocationItemConfig);
};

// The tunnel's item: its orders are stored with it, and a reset of its record starts its predefined orders again.
class TunnelLocationItemConfig final : public LocationItemConfig {
protected:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

  STORED(TunnelLocationItemConfig, LocationItemConfig);
};

}  // namespace Tidewell
