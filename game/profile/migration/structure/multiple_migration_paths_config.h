#pragma once

#include <unordered_map>

#include "game/core/configs/base_config.h"
#include "game/profile/migration/structure/path_matchers.h"

namespace Tidewell {

// A table of path matchers by key.
class MultipleMigrationPathsConfig final : public BaseConfig {
public:
  // The key of the pair that serves all keys without one of their own.
  static constexpr char ABSTRACT_KEY[] = "matcher_abstract_key";

  Ref<IPathMatcher> TryGetPathMatcher(std::string_view modelNodeKey) const;

  // The keys that are renamed, in both directions.
  std::unordered_map<std::string, std::string> GetPathsMap() const;

  // Each pair names its key and its matcher.
  std::vector<std::string> Validate() const;

private:
  struct PathPair {
    std::string _modelNodeKey;
    bool _isAbstractKey = false;
    Ref<IPathMatcher> _pathMatcher;

    STORED_RECORD(_modelNodeKey, _isAbstractKey, _pathMatcher);
  };

  std::vector<PathPair> _pathPairs;

  STORED(MultipleMigrationPathsConfig, BaseConfig, _pathPairs);
};

}  // namespace Tidewell
