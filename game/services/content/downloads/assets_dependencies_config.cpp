/*
 * Looks up a location's content keys in the stored list, where the first element with the key
 * decides, even if it has no values.
 */
#include "game/services/content/downloads/assets_dependencies_config.h"

namespace Tidewell {

std::optional<std::vector<std::string>> AssetsDependenciesConfig::TryGetDependencies(const std::string& key) const {
  for (const Element& element : _dependencies)
    if (element.Key == key) return element.Values.empty() ? std::nullopt : std::optional(element.Values);
  return std::nullopt;
}

REGISTER_STORED(AssetsDependenciesConfig);

}  // namespace Tidewell
