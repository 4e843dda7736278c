#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class EventLocationData;
class ILocationConfig;
class ILocationModel;

// A location's record put on a map that is new to it, the one way for every place: the fresh start of a run
// (`FreshStart`), the next map of a rotation, a map closed to be drawn again, the map that a trip asks for.
struct FreshMap {
  // What the record keeps of the map it had.
  enum class Keeps {
    Nothing,     // The character's cell, the items and the removed items go.
    Items,       // Only the character's cell goes: the caller deals with the items.
    Everything,  // For a fresh start on a record that the last close emptied.
  };

  std::string MapUid;  // Blank leaves the record on no map, until its next start draws one.
  Keeps Kept = Keeps::Nothing;

  // The map, the map state Idle, and the last map let go as `Kept` says.
  Task<> PutOn(this FreshMap self, Ref<ILocationModel> record);
};

// The record at the fresh start of a run: on a start map drawn at random, in the map state Idle, with the run's start
// and end. Each kind of location names its own rules besides, and writes its own fields in `Also`.
struct FreshStart {
  enum class Version { Kept, SetWhenUnset, FromConfig };

  bool AnyMapWithoutStartMaps = false;  // Draws from all the maps when the config names no start maps.
  bool StartsTheEvent = false;          // The event state becomes Started.
  bool TakesTheRunsId = false;
  Version TakesVersion = Version::Kept;  // The config's content version.
  FreshMap::Keeps Kept = FreshMap::Keeps::Everything;
  std::function<void(Ref<ILocationModel>)> Also;

  // Fails, and writes nothing, when the config has no map to start on.
  Task<> Apply(this FreshStart self, Ref<ILocationConfig> config, Ref<ILocationModel> record,
               Ref<EventLocationData> run);
};

}  // namespace Tidewell
