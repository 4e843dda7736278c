/*
 * Finds the matcher for a key of the models' layout by scanning a list of pairs, and draws a
 * two-way map of renamed keys from that same list.
 */
#include "game/profile/migration/structure/multiple_migration_paths_config.h"

#include "base/text/format.h"
#include "game/core/collections/maps.h"

namespace Tidewell {

Ref<IPathMatcher> MultipleMigrationPathsConfig::TryGetPathMatcher(std::string_view modelNodeKey) const {
  // The keys are the outer loop, so a pair for the key itself wins over the ABSTRACT_KEY pair even
  // when it stands later in the list.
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
    // Only a matcher that overrides its key has a second name to record; a pair "a" overridden by
    // "b" enters as a to b and as b to a.
    if (!renaming) continue;
    AddNGet(toStored, pair._modelNodeKey, renaming->Key());
    AddNGet(fromStored, renaming->Key(), pair._modelNodeKey);
  }
  Merge(toStored, fromStored);
  return toStored;
}

std::vector<std::string> MultipleMigrationPathsConfig::Validate() const {
  // Stops at the first bad pair, so one message comes back at a time.
  for (size_t index = 0; index < _pathPairs.size(); ++index)
    if (!_pathPairs[index]._pathMatcher || _pathPairs[index]._modelNodeKey.empty())
      return {Format("_pathPairs[{}] needs its key and its matcher", index)};
  return {};
}

REGISTER_CHECKED_STORED(MultipleMigrationPathsConfig);

}  // namespace Tidewell
