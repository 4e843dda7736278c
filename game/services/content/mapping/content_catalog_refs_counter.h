#pragma once

#include <string_view>
#include <vector>

// Counts how many activated catalogues hold each key; the asset of a key is released with the last of them.
namespace Tidewell::ContentCatalogRefsCounter {

void AddLocations(const std::vector<std::string_view>& keys);
void RemoveLocations(const std::vector<std::string_view>& keys);

}  // namespace Tidewell::ContentCatalogRefsCounter
