/*
 * Gathers what a kind of item needs from its states: the assets to load, the state for a stored
 * copy, and the migration data, which is made on first use.
 */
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
  // Both public migration methods come through here, so InitializeMigration prepares the same
  // object that GetLocationItemMigrationData hands out.
  if (!_locationItemMigrationData) _locationItemMigrationData = CreateMigrationData();
  return _locationItemMigrationData;
}

const std::string& BaseLocationItemConfig::StoredCopyStateId() const {
  const auto decorations = GetStateConfigs<DecorationStateConfig>();
  // The first decoration in config order wins. With states build, decorA, decorB and start state
  // build, the answer is decorA; without the decorations it is build. The reference stays valid
  // after the local list is gone, since _stateConfigs also holds the config.
  return decorations.empty() ? _startStateId : decorations.front()->StateId();
}

// Two passes over the states, the first naming each view ahead of the rest, so a view comes several times: those who
// need each asset once drop the repeats.
std::vector<AssetUid> BaseLocationItemConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  const auto appendExitActions = [&assets](const BaseStateConfig& state) {
    for (const StateExitPoint& point : state.ExitPoints()) AppendAssetsOf(assets, std::vector{point.GetAction()});
  };
  for (const auto& state : _stateConfigs) {
    // Entries may be null, and both passes skip them.
    if (!state) continue;
    if (state->ViewReference().IsSet()) assets.emplace_back(state->ViewReference());
    AppendAssetsOf(assets, std::vector{state});
    appendExitActions(*state);
  }
  for (const auto& state : _stateConfigs) {
    if (!state) continue;
    AppendAssetsOf(assets, std::vector{state});
    appendExitActions(*state);
  }
  AppendAssetsOf(assets, Traits());
  return assets;
}

REGISTER_STORED(BaseLocationItemConfig);

}  // namespace Tidewell
