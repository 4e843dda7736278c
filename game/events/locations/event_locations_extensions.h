#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/object/ref.h"
#include "base/time/date_time.h"
#include "game/location/lifecycle/location_state.h"

namespace Tidewell {

class EventLocationData;
class IEventLocationModule;
class IEventLocationsProvider;
class ILocationModel;
class ILocationModule;

// The rules by which every screen asks about event locations, so that all of them agree on the same times and
// conditions. Times are the server's.
namespace EventLocationsExtensions {

// The modules of the provider that fit, in its order.
std::vector<Ref<ILocationModule>> GetLocations(const IEventLocationsProvider& provider,
                                               const std::function<bool(const Ref<ILocationModule>&)>& predicate);

template <class T>
std::vector<Ref<T>> GetLocations(const IEventLocationsProvider& provider,
                                 const std::function<bool(const Ref<T>&)>& predicate) {
  std::vector<Ref<T>> found;
  for (const auto& module : GetLocations(provider, [](const auto& module) { return Is<T>(module); }))
    if (Ref<T> typed = As<T>(module); !predicate || predicate(typed)) found.push_back(std::move(typed));
  return found;
}

// The first module of that kind for the uid (any uid when it is blank); never an underwater one that has not
// started.
Ref<ILocationModule> GetLocation(const IEventLocationsProvider& provider, const std::string& uid,
                                 const std::function<bool(const Ref<ILocationModule>&)>& isOfType = {});
template <class T>
Ref<T> GetLocation(const IEventLocationsProvider& provider, const std::string& uid) {
  return As<T>(GetLocation(provider, uid, [](const auto& module) { return Is<T>(module); }));
}

// The schedule's lengths of an event and of its end phase; a week and a day while no schedule has loaded.
TimeSpan GetEventDuration();
TimeSpan GetEndDuration();

bool IsStarted(const Ref<IEventLocationModule>& module);
LocationState GetLocationState(const Ref<IEventLocationModule>& module);
DateTime GetEventStartTime(const Ref<IEventLocationModule>& module);
DateTime GetEventEndTime(const Ref<IEventLocationModule>& module);
DateTime GetStartTime(const Ref<ILocationModule>& module);
// When the location really ends: a completed individual run stays open for the schedule's end phase beyond its end,
// and a location whose map has begun ends when its saved state says.
DateTime GetEndTime(const Ref<ILocationModule>& module);

bool IsInLoading(const IEventLocationsProvider& provider);
bool IsAvailableByTime(const Ref<IEventLocationModule>& module);
bool IsAvailableByLevel(const Ref<IEventLocationModule>& module);
bool IsAvailableByMinLevel(const Ref<IEventLocationModule>& module);
bool IsFirstLoad(const Ref<IEventLocationModule>& module);
bool CanBeLoaded(const Ref<IEventLocationModule>& module);
// Whether the location is offered to the player at all.
bool IsAvailableToLoad(const Ref<IEventLocationModule>& module);
bool IsExpired(const Ref<ILocationModule>& module);
bool IsExpired(const EventLocationData& data);

}  // namespace EventLocationsExtensions

}  // namespace Tidewell
