#pragma once

#include <string>
#include <vector>

// Counts how many activated catalogues hold each key; the asset of a key is released with the last of them.
namespace Tidewell::ContentCatalogRefsCounter {

void AddLocations(const std::vector<std::string>& keys);
void RemoveLocations(const std::vector<std::string>& keys);

}  // namespace Tidewell::ContentCatalogRefsCounter
