#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/events/event.h"
#include "game/core/providers/base_provider.h"
#include "game/expeditions/expedition_logic.h"
#include "game/location/lifecycle/location_type.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class ILocationModel;

// The rules of the location that is loaded.
class ILocationLogicProvider : public LogicProviderInterface<ILocationLogicProvider> {
public:
  virtual LocationType GetLocationType() const = 0;
  virtual const Ref<ILocationModel>& GetLocationModel() const = 0;
};

// Tell the kinds of location logic apart.
class ITownLocationLogic : public virtual Object {};
// The other kinds' logic lives with its feature (`IUnderwaterLocationLogic`, `IEcoParkLocationLogic` and the rest).

// Starts once the location takes input and has its items.
class BaseLocationLogicProvider : public BaseProvider, public ILocationLogicProvider {
public:
  LocationType GetLocationType() const override;
  const Ref<ILocationModel>& GetLocationModel() const override { return _locationModel; }

protected:
  Task<> OnRun() override;

private:
  Ref<ILocationModel> _locationModel;
};

class ILocationModule;

// The loaded location's logic and module, asked for by what they are.
namespace LocationLogicProviderExtension {

// Null for none, for one that has gone, and for one that is no T.
template <class T>
Ref<T> GetLogic(const Ref<ILocationLogicProvider>& provider) {
  return Alive(provider) ? As<T>(provider) : nullptr;
}

// The first module of the events provider under the current location's uid that passes the test; null elsewhere.
Ref<ILocationModule> GetModule(const std::function<bool(const Ref<ILocationModule>&)>& isOfType);

template <class T>
Ref<T> GetModule() {
  return As<T>(GetModule([](const Ref<ILocationModule>& module) { return Is<T>(module); }));
}

}  // namespace LocationLogicProviderExtension

}  // namespace Tidewell
