#pragma once

#include <unordered_map>

#include "game/core/configs/base_config.h"

namespace Tidewell {

// The items that the legacy client knew under another uid.
class LocationItemUidMigrationConfig final : public BaseConfig {
public:
  // From legacy uid to current uid.
  std::unordered_map<std::string, std::string> GetUidMatches(bool includeExpeditionOnly) const;

private:
  struct LocationItemUidMatch {
    std::string _migratedValue;   // The current uid.
    std::string _migratingValue;  // The legacy uid.
    bool _expeditionItemOnly = false;

    STORED_RECORD(_migratedValue, _migratingValue, _expeditionItemOnly);
  };

  std::vector<LocationItemUidMatch> _valueMigrationMatches;

  STORED(LocationItemUidMigrationConfig, BaseConfig, _valueMigrationMatches);
};

}  // namespace Tidewell
