#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"

// For the debug tools, which try content out and say what came of it.
namespace Tidewell::ContentCatalogUtility {

struct Outcome {
  bool Success = false;
  std::string Message;
  Ref<Object> Asset;
};

Task<Outcome> TryLoadAsset(std::string key);
Task<Outcome> TryLoadAsset(AssetReference reference);

// Deletes the downloaded bundles that the keys need.
void ClearCache(const std::vector<std::string>& keys);

}  // namespace Tidewell::ContentCatalogUtility
