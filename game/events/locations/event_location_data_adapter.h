#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class EventLocationData;

// Turns what the player's state holds into event locations that the server's lists no longer name, so that their
// modules run to their end.
class IEventLocationDataAdapter : public virtual Object {
public:
  virtual Task<std::vector<Ref<EventLocationData>>> GetLocations(std::vector<Ref<EventLocationData>> known) = 0;
  // Whether the adapter's locations are of that kind.
  virtual bool Adapts(LocationType) const { return false; }
  // The location has closed: a cached answer about it is no longer true.
  virtual void InvalidateEventCache(const std::string&) {}
};

// The adapters that the events provider asks, by their rank, lowest first. A subsystem with locations of its own
// adds its adapter beside it: `REGISTER_EVENT_LOCATION_DATA_ADAPTER(BattlePassesDataAdapter, 20);`, which is made
// with the provider, and with the provider's release trigger when it takes one.
namespace EventLocationDataAdapters {

using Maker =
    std::function<Ref<IEventLocationDataAdapter>(Ref<IEventLocationsProvider> provider, std::string releaseTrigger)>;

void Register(int rank, std::string name, Maker maker);
std::vector<Ref<IEventLocationDataAdapter>> CreateAll(Ref<IEventLocationsProvider> provider,
                                                      std::string releaseTrigger);

}  // namespace EventLocationDataAdapters

namespace Detail {
template <class Adapter>
extern const bool IsEventLocationDataAdapter;
}  // namespace Detail

#define REGISTER_EVENT_LOCATION_DATA_ADAPTER(Adapter, rank)                                                 \
  template <>                                                                                               \
  const bool Detail::IsEventLocationDataAdapter<Adapter> =                                                  \
      (EventLocationDataAdapters::Register(rank, #Adapter,                                                  \
                                           [](Ref<IEventLocationsProvider> provider, std::string trigger) { \
                                             return Ref<IEventLocationDataAdapter>(                         \
                                                 New<Adapter>(provider, std::move(trigger)));               \
                                           }),                                                              \
       true)

}  // namespace Tidewell
