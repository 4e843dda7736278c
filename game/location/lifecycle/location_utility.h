#pragma once

#include "base/math/vector.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_state.h"

namespace Tidewell {

class ILocationLogicProvider;
class ILocationsModel;

// Where the player is, from anywhere in the game. A missing service or provider gives null, false or nothing.
namespace LocationUtility {

Ref<ILocationService> Service();
Ref<ILocationLogicProvider> GetCurrentLocationLogic();
std::optional<LocationType> GetCurrentLocationType();
bool IsInTown();

// The cell of the walking character on a tiled location; (-1, -1) anywhere else.
Vector2Int GetCharacterAxialPosition();

// Nothing for a location that this build does not know; the list leaves those out.
std::optional<LocationData> GetLocationData(const Ref<ILocationModel>& model);
std::vector<LocationData> GetLocationsData(const std::vector<Ref<ILocationModel>>& models);

// Whether an event or an expedition is still open.
bool IsAnyLocationAvailable(const std::vector<LocationData>& locations);

// The last to start of all running locations and the waiting ones of that type; empty when there is none.
std::string GetLastStartedLocationUid(const std::vector<LocationData>& locations, LocationType type);

// A blank uid or id matches any.
Ref<ILocationModel> TryGet(const ILocationsModel& locations, const std::string& locationUid,
                           const std::string& locationId);

// Takes a location out of the profile, with its items and goods.
void Remove(ILocationsModel& locations, const std::string& eventUid);

}  // namespace LocationUtility

constexpr bool IsCompleted(LocationState state) {
  return state == LocationState::Completed || state == LocationState::Closed;
}

}  // namespace Tidewell
