#pragma once

#include <utility>

#include "base/async/task_source.h"
#include "game/location/loading/i_location_loading_handler.h"

namespace Tidewell {

class IEventLocationsProvider;

// Brings one location up: makes sure it has a running module and a record, puts it on the asked map, runs its
// load list and tells everyone of the switch.
class LocationLoadingHandler final : public ILocationLoadingHandler {
public:
  LocationLoadingHandler(Ref<IEventLocationsProvider> provider, Tidewell::LocationLoadData data);

  const Tidewell::LocationLoadData& LocationLoadData() const override { return _locationLoadData; }
  bool IsCompleted() const override { return _isCompleted; }
  const Ref<ILocationModule>& Module() const override { return _module; }
  Task<Ref<ILocationModule>> WaitCompletion() override;

  Task<> Start();
  void Complete(Ref<ILocationModule> module);

private:
  Tidewell::LocationLoadData _locationLoadData;
  bool _isCompleted = false;
  Ref<ILocationModule> _module;
  TaskSource<Ref<ILocationModule>> _completionSource;
  Weak<IEventLocationsProvider> _locationProvider;
};

// The events provider's one load at a time. The provider holds one, and answers StartLoadLocation and
// ActiveLocationLoading with it.
class LocationLoadingSlot final : public virtual Object {
public:
  const Ref<ILocationLoadingHandler>& Active() const { return _active; }
  std::pair<bool, Ref<ILocationLoadingHandler>> StartLoadLocation(Ref<IEventLocationsProvider> provider,
                                                                  Tidewell::LocationLoadData data);

private:
  Task<> RunLoad(Ref<LocationLoadingHandler> handler);

  Ref<ILocationLoadingHandler> _active;
};

}  // namespace Tidewell
