/*
 * Searches an object's state table in either direction for the first match, or null; the pointer
 * leads into StateMigrations and lasts only while that list is unchanged.
 */
#include "game/profile/migration/items/migration_location_item_data_config.h"

namespace Tidewell {

const StateMigration* ObjectMigration::FindFrom(std::string_view legacyState) const {
  for (const StateMigration& migration : StateMigrations)
    if (migration.From == legacyState) return &migration;
  return nullptr;
}

const StateMigration* ObjectMigration::FindTo(std::string_view state) const {
  for (const StateMigration& migration : StateMigrations)
    if (migration.To == state) return &migration;
  return nullptr;
}

}  // namespace Tidewell
