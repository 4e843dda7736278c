#include "game/location_items/configs/base_location_item_config.h"

#include "game/location_items/simple_states/decoration_state.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {

Ref<IBaseLocationItemMigrationData> BaseLocationItemConfig::GetLocationItemMigrationData() const {
  return MigrationData();
}

void BaseLocationItemConfig::InitializeMigration(Ref<ISkipMigrationUidsConfig> skipConfig) {
  MigrationData()->Initialize(this, std::move(skipConfig));
}

const Ref<BaseLocationItemMigrationData>& BaseLocationItemConfig::MigrationData() const {
  if (!_locationItemMigrationData) _locationItemMigrationData = CreateMigrationData();
  return _locationItemMigrationData;
}

const std::string& BaseLocationItemConfig::StoredCopyStateId() const {
  const auto decorations = GetStateConfigs<DecorationStateConfig>();
  return decorations.empty() ? _startStateId : decorations.front()->StateId();
}

std::vector<AssetUid> BaseLocationItemConfig::GetAssets() const {
  std::vector<AssetUid> assets = AssetsOf(_stateConfigs);
  AppendAssetsOf(assets, Traits());
  return assets;
}

REGISTER_STORED(BaseLocationItemConfig);

}  // namespace Tidewell
