#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/object/object.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ILocationItemConfig;
class ISkipMigrationUidsConfig;

// Knows by whose rules a stored item is converted.
class IMigrationModel : public virtual Object {
public:
  // The current uid of a stored one, in the location that is open.
  virtual std::string MatchUid(const std::string& legacyUid) const = 0;

  // Null only for an item that is left out. Without a config of its own, an item gets the placeholder's.
  virtual Ref<ILocationItemConfig> TryGetLocationItemConfig(const std::string& legacyUid) = 0;
};

class MigrationModel final : public IMigrationModel {
public:
  MigrationModel(Ref<BaseLocationItemConfig> dummyConfig, Ref<ISkipMigrationUidsConfig> skipConfig);

  std::string MatchUid(const std::string& legacyUid) const override;
  Ref<ILocationItemConfig> TryGetLocationItemConfig(const std::string& legacyUid) override;

  // Takes a config that has been loaded, also in place of the placeholder's.
  void TryRegister(const Ref<BaseLocationItemConfig>& config);

  std::unordered_map<std::string, std::string> LocationItemUidMatches;

private:
  static void ReportMissingConfig(const std::string& uid);

  Ref<BaseLocationItemConfig> _dummyLocationItemConfig;
  Ref<ISkipMigrationUidsConfig> _skipConfig;
  std::unordered_set<std::string> _skipUids;

  // Held weakly, so that a location's configs go with it.
  std::unordered_map<std::string, Weak<BaseLocationItemConfig>> _locationItemConfigs;
};

}  // namespace Tidewell
