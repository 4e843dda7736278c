#pragma once

#include <string>
#include <vector>

#include "game/core/configs/base_config.h"

namespace Tidewell {

struct LocationConfigItem {
  std::string Location;
  std::vector<std::string> LocationMaps;

  STORED_RECORD(Location, LocationMaps);
};

// Every location with its maps, and the level from which events start.
class ILocationsConfig : public virtual IConfig {
public:
  virtual const std::vector<LocationConfigItem>& Locations() const = 0;
  // The level at the start of a session from which temporary events start.
  virtual int MinEventStartLevelOnSession() const = 0;
};

class LocationsConfig final : public BaseConfig, public ILocationsConfig {
public:
  const std::vector<LocationConfigItem>& Locations() const override { return _locations; }
  int MinEventStartLevelOnSession() const override { return _minEventStartLevelOnSession; }

private:
  std::vector<LocationConfigItem> _locations;
  int _minEventStartLevelOnSession = 7;

  STORED(LocationsConfig, BaseConfig, _locations, _minEventStartLevelOnSession);
};

// Ties a config to one location.
class LocationDependedTrait final : public ITrait {
public:
  const std::string& LocationUid() const { return _locationUid; }

private:
  std::string _locationUid;

  STORED(LocationDependedTrait, Object, _locationUid);
};

}  // namespace Tidewell
