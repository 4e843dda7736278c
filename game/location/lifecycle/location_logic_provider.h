#pragma once

#include "game/core/providers/base_provider.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class ILocationModel;

// The rules of the location that is loaded.
class ILocationLogicProvider : public LogicProviderInterface<ILocationLogicProvider> {
public:
  virtual LocationType GetLocationType() const = 0;
  virtual const Ref<ILocationModel>& GetLocationModel() const = 0;
};

// Tells the town's logic from the others.
class ITownLocationLogic : public virtual Object {};

// Tells the logic of an event's or an expedition's map from the town's.
class IEventLocationLogic : public virtual Object {};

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

}  // namespace Tidewell
