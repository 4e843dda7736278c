#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/providers/logic_module.h"

namespace Tidewell {

using ResourceKeys = std::vector<std::string>;

// Fetches content ahead of its use. Fetches may overlap.
class ILoadableResourceModule : public virtual ILogicModule {
public:
  virtual Task<> LoadBackground(ResourceKeys keys) = 0;
  // Reports the bytes downloaded so far.
  virtual Task<> LoadForeground(ResourceKeys keys, std::function<void(int64_t)> updateProgress) = 0;
};

}  // namespace Tidewell
