/*
 * Finds the config by whose rules a stored item is converted. A legacy uid is first turned into
 * the current one through LocationItemUidMatches, which has to be filled for the open location
 * beforehand; one without a match stays as it is. The result is checked against the skipped uids
 * and then looked up among the configs that TryRegister has taken in. A uid without a live config
 * gets the placeholder.
 */
#include "game/profile/migration/migration_model.h"

#include "game/core/collections/maps.h"
#include "game/core/log/log.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/migration/skip_migration_uids_config.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

// The set is filled from the member, since the parameter has been moved from by then, so
// _skipConfig must stay declared before _skipUids.
MigrationModel::MigrationModel(Ref<BaseLocationItemConfig> dummyConfig, Ref<ISkipMigrationUidsConfig> skipConfig)
    : _dummyLocationItemConfig(std::move(dummyConfig)),
      _skipConfig(std::move(skipConfig)),
      _skipUids(_skipConfig->SkipUids().begin(), _skipConfig->SkipUids().end()) {
  _dummyLocationItemConfig->InitializeMigration(_skipConfig);
}

std::string MigrationModel::MatchUid(const std::string& legacyUid) const {
  return TryGetValue(LocationItemUidMatches, legacyUid).value_or(legacyUid);
}

Ref<ILocationItemConfig> MigrationModel::TryGetLocationItemConfig(const std::string& legacyUid) {
  const std::string uid = MatchUid(legacyUid);
  if (_skipUids.contains(uid)) return nullptr;
  if (const auto config = _locationItemConfigs[uid].Lock()) return config;

  // The model itself keeps the placeholder alive, so this entry stays valid and the missing config
  // is reported once, not at every lookup, until TryRegister replaces it.
  _locationItemConfigs[uid] = _dummyLocationItemConfig;
  ReportMissingConfig(uid);
  return _dummyLocationItemConfig;
}

void MigrationModel::TryRegister(const Ref<BaseLocationItemConfig>& config) {
  Weak<BaseLocationItemConfig>& known = _locationItemConfigs[config->Uid()];
  if (known.Lock() == config) return;
  config->InitializeMigration(_skipConfig);
  known = config;
}

void MigrationModel::ReportMissingConfig(const std::string& uid) {
  const bool exists = AssetUtility::Validate(BaseLocationItemConfig::AddressOf(uid));
  const std::string message =
      "[Migration] Config with uid " + uid + (exists ? " exists but wasn't loaded." : " wasn't found in AssetUtility.");
  Message::Location::Migration::ErrorOccured::Publish(message);
  Log::Error(message);
}

}  // namespace Tidewell
