#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/async/task.h"
#include "game/location/loading/location_load_data.h"

namespace Tidewell {

class ILocationLoadingHandler;
class SceneObject;

// Asks the events provider to load a location: `LoadLocationCommand{"town"}.Execute()`. The answer says whether the
// load started (another may be under way) and gives its handler.
struct LoadLocationCommand {
  LoadLocationCommand(std::string locationUid, std::string locationMapUid = {},
                      std::function<void(Ref<ILocationModel>)> onLocationMapModelUpdate = nullptr);

  Task<std::pair<bool, Ref<ILocationLoadingHandler>>> Execute(this LoadLocationCommand self);

  LocationLoadData Data;
};

// Takes the player home from any other location, as the island's home button does; in the town it does nothing. A
// closing island names itself in `From`: only a player who is on it goes home, and one on another island stays there.
struct LoadTownCommand {
  Task<> Execute(this LoadTownCommand self);

  std::string From;
};

// Opens an event location from its icon or news entry. Some kinds show the event's popup instead of loading.
struct TryLoadLocationCommand {
  Task<> Execute(this TryLoadLocationCommand self);

  std::string LocationUid;
  Ref<SceneObject> FromGameObject;  // Where the request came from.
};

// For the testers' tools: loads a location on a map, and can first start its event by force.
struct LoadLocationAdvancedCommand {
  Task<> Execute(this LoadLocationAdvancedCommand self);

  std::string LocationUid;
  std::string LocationMapUid;
  bool Load = true;
  bool Force = false;
};

// Puts a stored location on another map, as fresh; the update, when given, replaces clearing its items.
struct SetLocationMapCommand {
  Task<> Execute(this SetLocationMapCommand self);

  std::string LocationUid;
  std::string LocationMapUid;
  std::function<void(Ref<ILocationModel>)> OnUpdate;
};

}  // namespace Tidewell
