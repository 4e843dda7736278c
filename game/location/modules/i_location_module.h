#pragma once

#include <string>

#include "base/events/event.h"
#include "game/core/providers/logic_module.h"
#include "game/location/lifecycle/location_state.h"

namespace Tidewell {

class EventLocationData;
class IModel;
class ILocationConfig;
class ILocationModel;

// Runs the life of one location that has one of its own: whether it starts, its map, its close.
class ILocationModule : public virtual ILogicModule {
public:
  using ModuleEvent = Event<Ref<ILocationModule>>;

  virtual ModuleEvent& OnStartEvent() = 0;
  virtual ModuleEvent& OnCompleteEvent() = 0;
  virtual const Ref<EventLocationData>& Data() const = 0;
  virtual LocationState GetLocationState() const = 0;
  virtual Ref<ILocationConfig> GetLocationConfig() const = 0;  // Null until it has loaded.
  virtual Ref<IModel> Model() const = 0;
  virtual bool IsStarted() const = 0;
  // Whether a location of this module's kind is on screen; the uid is not compared.
  virtual bool IsLoaded() const = 0;
  // Refused, with false at once, while another start waits.
  virtual Task<bool> TryStartLocation() = 0;
  virtual Task<> CloseLocation() = 0;
  // Starts the load of this location on that map (blank: the stored one); false when the module is not started.
  virtual bool TryLoadLocation(const std::string& locationMapUid) = 0;
};

// A module whose location plays one map after another.
class IEventLocationModule : public virtual ILocationModule {
public:
  virtual Task<bool> TryCompleteLocationMap() = 0;
  // With startLoadNext, the location is loaded again once its map is closed.
  virtual Task<bool> TryCloseLocationMap(bool startLoadNext) = 0;
};

// A module whose location is finished by completing its map.
class ICompletableLocationModule : public virtual Object {
public:
  virtual Task<bool> TryCompleteLocation() = 0;
  virtual Task<bool> TryCloseLocation(bool load) = 0;
};

// The close that the completable interface asks for closes the map, and goes by a name of its own in a module: the
// module base has a close step of the same name, which ends the whole location.
class CompletableLocationModuleAdapter : public virtual ICompletableLocationModule {
public:
  Task<bool> TryCloseLocation(bool load) final { return TryCloseCompletedLocation(load); }

protected:
  virtual Task<bool> TryCloseCompletedLocation(bool load) = 0;
};

// The same, with its config and record typed.
template <class TLocationConfig, class TLocationModel>
class IEventLocationModuleOf : public virtual IEventLocationModule {
public:
  virtual Ref<TLocationConfig> LocationEventConfig() const = 0;
  virtual Ref<TLocationModel> GetLocationModel() const = 0;
};

}  // namespace Tidewell
