#pragma once

#include <vector>

#include "base/json/json.h"
#include "game/location/lifecycle/i_location_service.h"

namespace Tidewell {

// The expeditions and events as the servers are told of them, sorted by how far they have come.
namespace RequestUtility {

Json GetStartedLocations(const std::vector<LocationData>& locationsData);
Json GetCompletedLocations(const std::vector<LocationData>& locationsData);
std::vector<std::string> GetClosedLocations(const std::vector<LocationData>& locationsData);

}  // namespace RequestUtility

}  // namespace Tidewell
