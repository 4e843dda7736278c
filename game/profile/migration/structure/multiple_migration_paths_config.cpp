#include "game/profile/migration/structure/multiple_migration_paths_config.h"

#include "game/core/collections/maps.h"

namespace Tidewell {

Ref<IPathMatcher> MultipleMigrationPathsConfig::TryGetPathMatcher(std::string_view modelNodeKey) const {
  for (const std::string_view key : {modelNodeKey, std::string_view(ABSTRACT_KEY)})
    for (const PathPair& pair : _pathPairs)
      if (pair._modelNodeKey == key) return pair._pathMatcher;
  return nullptr;
}

std::unordered_map<std::string, std::string> MultipleMigrationPathsConfig::GetPathsMap() const {
  std::unordered_map<std::string, std::string> toStored;
  std::unordered_map<std::string, std::string> fromStored;
  for (const PathPair& pair : _pathPairs) {
    const auto renaming = As<KeyOverridingPathMatcher>(pair._pathMatcher);
    if (!renaming) continue;
    AddNGet(toStored, pair._modelNodeKey, renaming->Key());
    AddNGet(fromStored, renaming->Key(), pair._modelNodeKey);
  }
  Merge(toStored, fromStored);
  return toStored;
}

REGISTER_STORED(MultipleMigrationPathsConfig);

}  // namespace Tidewell
