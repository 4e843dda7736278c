#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {

// Removes, with a location, the twin that the legacy client kept for it among its events.
class LocationsValueOverrider final : public BaseValueOverrider {
  void Inspect(const OverriddenValue& place, const std::type_info& askedType,
               const std::function<void(const Json*)>& look) const override {
    InspectStored(place, askedType, look);
  }

  void Remove(const OverriddenValue& place) const override {
    BaseValueOverrider::Remove(place);
    const std::string twin = "event_locations." + PipeUtility::LastKeyOf(place.LegacyPath);
    if (place.Pipe->IsPathExist(twin)) place.Pipe->Remove(twin);
  }

  STORED(LocationsValueOverrider, Object);
};

REGISTER_STORED(LocationsValueOverrider);

}  // namespace Tidewell
