#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/object/object.h"
#include "base/time/date_time.h"
#include "game/location/lifecycle/event_handler_type.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class IEventLocationDescriptionConfig;

// One run of an event location: which location, which run of it, when it may start and end, and how it was
// scheduled. It is never stored; it is rebuilt from the server's lists or from the location's saved state.
class EventLocationData final : public virtual Object {
public:
  std::string Uid;
  std::string Id;
  std::string ParentId;  // The run that this one follows; only individual runs have one.
  int Version = 0;       // Zero for a run that the game made for itself.
  Ref<IEventLocationDescriptionConfig> LocationDescriptionConfig;
  Tidewell::LocationType LocationType = Tidewell::LocationType::Town;
  DateTime StartTime = DateTime::Min();  // Inclusive.
  DateTime EndTime = DateTime::Min();    // Exclusive.
  std::optional<TimeSpan> Duration;      // The own length of an individual run.
  bool IsLocal = false;
  EventHandlerType HandlerType = EventHandlerType::Default;
};

namespace EventLocationDataExtensions {

// One line for the log: "|uid:..,version:..,type:..,start_time:..,end_time:..|..."; empty for none.
std::string Dump(const std::vector<Ref<EventLocationData>>& records);

}  // namespace EventLocationDataExtensions

}  // namespace Tidewell
