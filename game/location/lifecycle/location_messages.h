/*
 * Declares the messages by which the parts of the game learn that a location is loaded, entered,
 * finished or left. Each struct is a type of its own, so a listener to Event::Started hears
 * nothing of the plain Started, though the names match. Some carry just a uid, others a reference
 * to the config, module or run concerned.
 */
#pragma once

#include <string>

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"
#include "game/core/messages/migration_messages.h"
#include "game/location/lifecycle/location_state_transition.h"

namespace Tidewell {
class EventLocationData;
class IEventLocationModule;
class ILocationConfig;
class ILocationDescriptionConfig;
}  // namespace Tidewell

// Loading, entering, completing and leaving locations.
namespace Tidewell::Message::Location {

// The location service publishes this with Exit while the location being left still stands, so
// listeners can still query it.
struct Transition : BaseMessage<Transition> {
  std::string LocationUid;
  LocationStateTransition TransitionType{};
};
struct Completed : BaseMessage<Completed> {
  Ref<ILocationDescriptionConfig> DescriptionConfig;
};
struct Started : BaseMessage<Started> {
  std::string LocationUid;
};
struct Closed : BaseMessage<Closed> {
  std::string LocationUid;
};
struct FirstLaunch : BaseMessage<FirstLaunch> {
  std::string LocationUid;
};
struct OutOfEnergy : BaseMessage<OutOfEnergy> {};
struct PrepareToSwitch : BaseMessage<PrepareToSwitch> {};
struct Loaded : BaseMessage<Loaded> {
  double Duration = 0;  // In milliseconds.
};
// Publish takes its values by position, and both of these are strings: swapping the two fields
// would still compile, but exchange the new and the previous location.
struct Switch : BaseMessage<Switch> {
  std::string LocationUid;
  std::string PreviousLocationUid;
};
struct Switched : BaseMessage<Switched> {
  std::string LocationUid;
  std::string PreviousLocationUid;
};
struct ShowPointer : BaseMessage<ShowPointer> {
  Vector2Int AxialPosition;
  std::string PointerAlias;
  float HideTimeout = 0;
  std::string PivotId;
};

namespace Event {
// The town's logic listens to this one to bring in the visitor of a starting event.
struct Started : BaseMessage<Started> {
  Ref<ILocationConfig> LocationConfig;
};
struct Closed : BaseMessage<Closed> {
  Ref<EventLocationData> Data;
};
struct ModuleStarted : BaseMessage<ModuleStarted> {
  Ref<ILocationConfig> LocationConfig;
  Ref<IEventLocationModule> LocationModule;
};
struct ModuleStopped : BaseMessage<ModuleStopped> {
  Ref<ILocationConfig> LocationConfig;
  Ref<IEventLocationModule> LocationModule;
};
struct LocationsUpdated : BaseMessage<LocationsUpdated> {};
struct StartLoad2 : BaseMessage<StartLoad2> {
  std::string LocationUid;
};
struct IconClicked : BaseMessage<IconClicked> {
  std::string LocationUid;
};
struct LoadComplete : BaseMessage<LoadComplete> {
  std::string LocationUid;
};
// Restarts the location service's clock for the time spent in a location.
struct EnterLocationComplete : BaseMessage<EnterLocationComplete> {
  std::string LocationUid;
};
}  // namespace Event

namespace Map {
struct Completed : BaseMessage<Completed> {
  std::string LocationUid;
};
struct Closed : BaseMessage<Closed> {
  std::string LocationUid;
};
}  // namespace Map

}  // namespace Tidewell::Message::Location
