#pragma once

#include <concepts>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/configs/base_config.h"

namespace Tidewell {

// A value that the legacy client stored under another name: today's value and the legacy one.
template <class T>
concept IValueMigrationMatch = requires(const T& match) {
  { match.MigratedValue() } -> std::convertible_to<std::string>;
  { match.MigratingValue() } -> std::convertible_to<std::string>;
};

// A config of such matches.
class IValueMigrationConfig : public virtual Object {
public:
  // Brings the matches up to date before they are read.
  virtual void UpdateMigrationMatches() = 0;
};

// The items that the legacy client knew under another uid.
class LocationItemUidMigrationConfig final : public BaseConfig, public IValueMigrationConfig {
public:
  struct LocationItemUidMatch {
    const std::string& MigratedValue() const { return _migratedValue; }
    const std::string& MigratingValue() const { return _migratingValue; }
    bool ExpeditionItemOnly() const { return _expeditionItemOnly; }

    std::string _migratedValue;   // The current uid.
    std::string _migratingValue;  // The legacy uid.
    bool _expeditionItemOnly = false;

    STORED_RECORD(_migratedValue, _migratingValue, _expeditionItemOnly);
  };

  // From legacy uid to current uid.
  std::unordered_map<std::string, std::string> GetUidMatches(bool includeExpeditionOnly) const;

  // The matches are authored as they stand: nothing to bring up to date.
  void UpdateMigrationMatches() override {}

private:
  std::vector<LocationItemUidMatch> _valueMigrationMatches;

  STORED(LocationItemUidMigrationConfig, BaseConfig, _valueMigrationMatches);
};

static_assert(IValueMigrationMatch<LocationItemUidMigrationConfig::LocationItemUidMatch>);

}  // namespace Tidewell
