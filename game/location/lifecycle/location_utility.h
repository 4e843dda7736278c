#pragma once

#include "base/math/vector.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_state.h"

namespace Tidewell {

class EventLocationData;
class IEventConfiguration;
class IEventLocationDescriptionConfig;
class IEventLocationModule;
class ILocationLogicProvider;
class ILocationModule;
class ILocationsModel;

// Where the player is, from anywhere in the game. A missing service or provider gives null, false or nothing.
namespace LocationUtility {

Ref<ILocationService> Service();
Ref<ILocationLogicProvider> GetCurrentLocationLogic();
// The module of the location on screen; null in the town, which has none.
Ref<ILocationModule> GetCurrentLocation();
// Of the event location on screen; empty in the town.
std::string GetCurrentLocationUid();
// While a location loads, that of the one being loaded.
std::optional<LocationType> GetCurrentLocationType();
bool IsInTown();

// The cell of the walking character on a tiled location; (-1, -1) anywhere else.
Vector2Int GetCharacterAxialPosition();
// Through the module of the location on screen; false where there is none.
Task<bool> TryCloseCurrentLocation();
Task<bool> TryCloseCurrentLocationMap();
Task<bool> TryCompleteCurrentLocationMap();

// A run that the game makes for itself: from an hour ago to 365 days ahead.
Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config, bool isLocal);
// The run that a stored location holds.
Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config,
                                               const Ref<ILocationModel>& model);
// A location without a run of its own: it starts and ends now.
Ref<EventLocationData> CreateLocationData(const Ref<IEventLocationDescriptionConfig>& config);

// The started event modules that the location button marks as new.
std::vector<Ref<IEventLocationModule>> GetNoveltyEventLocations();

Ref<IEventConfiguration> TryGetEvent(const std::string& eventUid);
std::vector<Ref<IEventConfiguration>> GetAllEvents();
// Null without the events provider, or when the location has none.
Task<Ref<IEventLocationDescriptionConfig>> GetEventDescriptionConfig(std::string eventUid);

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

// Empties a location's record; an event's goes back to idle, and its quests go, but for those that keep their state.
void ClearCompletely(const Ref<ILocationModel>& model);
// Empties it so, and marks the location and its event closed: an island whose run is over.
void CloseCompletely(const Ref<ILocationModel>& model);

}  // namespace LocationUtility

constexpr bool IsCompleted(LocationState state) {
  return state == LocationState::Completed || state == LocationState::Closed;
}

}  // namespace Tidewell
