/*
 * Keeps one record of the load that runs outside the events provider and joins it with the
 * provider's own state to tell whether a load is under way. TryBegin fills the record, and the
 * Hold it returns clears it on destruction.
 */
#include "game/location/loading/place_loads.h"

#include <utility>

#include "game/core/session/session.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/loading/i_location_loading_handler.h"

namespace Tidewell {
namespace {

struct Held {
  uint64_t Id = 0;  // 0 for none.
  uint64_t Generation = 0;
};

Held held;
uint64_t lastId = 0;

bool TripRuns() {
  const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto loading = events ? events->ActiveLocationLoading() : nullptr;
  return loading && !loading->IsCompleted();
}

}  // namespace

// The source is left with id 0, so its destructor releases nothing and the load ends with the new
// owner.
PlaceLoads::Hold::Hold(Hold&& other) noexcept : _id(std::exchange(other._id, 0)) {}

PlaceLoads::Hold::~Hold() {
  // A Hold from an ended session can outlive it: if it has id 4 and the record now holds 5, the
  // newer load stays held.
  if (_id != 0 && held.Id == _id) held = {};
}

std::optional<PlaceLoads::Hold> PlaceLoads::TryBegin() {
  if (Runs()) return std::nullopt;
  held = {.Id = ++lastId, .Generation = Session::Generation()};
  return Hold(held.Id);
}

bool PlaceLoads::Runs() { return (held.Id != 0 && held.Generation == Session::Generation()) || TripRuns(); }

}  // namespace Tidewell
