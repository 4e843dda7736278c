#pragma once

#include <optional>
#include <vector>

#include "base/time/time_span.h"
#include "game/core/services/i_service.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class ILocation;
class ILocationConfig;
class ILocationGrid;
class ILocationModel;
enum class LocationGridType;

struct LocationData {
  LocationType Type;
  Ref<ILocationModel> LocationModel;
};

// Owns the location that is being played, and knows the profile's models of all locations.
class ILocationService : public ServiceInterface<ILocationService> {
public:
  // Both are null between locations.
  virtual const Ref<ILocation>& Location() const = 0;
  virtual const Ref<ILocationConfig>& GetLocationConfig() const = 0;

  virtual const Ref<ILocationConfig>& PreviousLoadedLocationConfig() const = 0;
  virtual Seconds TimeInLocation() const = 0;

  virtual Task<> CreateLocation(Ref<ILocationConfig> locationConfig, bool isSelfLocation) = 0;
  virtual void DestroyLocation() = 0;

  virtual std::vector<Ref<ILocationModel>> LocationModels() const = 0;
  virtual Ref<ILocationModel> TryGetLocationModel(const std::string& locationUid) const = 0;
  virtual Task<Ref<ILocationModel>> GetOrCreateLocationModel(const std::string& locationUid) = 0;
  std::optional<LocationData> TryGetLocationData(const std::string& locationUid) const;

  bool IsInExpedition() const;
  bool IsInFriendsTown() const;
  std::string GetCurrentLocationUid() const;              // Empty between locations.
  Ref<ILocationConfig> GetCurrentLocationConfig() const;  // The town's between locations.
  Ref<ILocationGrid> GetLocationGrid(LocationGridType gridType) const;
};

}  // namespace Tidewell
