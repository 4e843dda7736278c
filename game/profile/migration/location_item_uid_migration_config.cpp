/*
 * Builds the lookup from legacy uid to current uid out of the authored pairs, with or without
 * those meant for expeditions alone.
 */
#include "game/profile/migration/location_item_uid_migration_config.h"

namespace Tidewell {

std::unordered_map<std::string, std::string> LocationItemUidMigrationConfig::GetUidMatches(
    bool includeExpeditionOnly) const {
  std::unordered_map<std::string, std::string> matches;
  // If two kept pairs share a legacy uid, the later one wins.
  for (const LocationItemUidMatch& match : _valueMigrationMatches)
    if (includeExpeditionOnly || !match.ExpeditionItemOnly()) matches[match.MigratingValue()] = match.MigratedValue();
  return matches;
}

REGISTER_STORED(LocationItemUidMigrationConfig);

}  // namespace Tidewell
