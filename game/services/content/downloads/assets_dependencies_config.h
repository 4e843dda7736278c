#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The keys of the content that each location needs before it opens.
class AssetsDependenciesConfig final : public BaseConfig {
public:
  // Nothing for a location that is not listed, or listed with no keys.
  std::optional<std::vector<std::string>> TryGetDependencies(const std::string& key) const;

private:
  struct Element {
    std::string Key;
    std::vector<std::string> Values;

    STORED_RECORD(Key, Values);
  };

  std::vector<Element> _dependencies;

  STORED(AssetsDependenciesConfig, BaseConfig, _dependencies);
};

}  // namespace Tidewell
