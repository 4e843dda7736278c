#include "game/events/locations/event_locations_extensions.h"

#include "base/text/text.h"
#include "game/events/locations/event_location_data.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/modules/i_location_module.h"

namespace Tidewell::EventLocationsExtensions {

std::vector<Ref<ILocationModule>> GetLocations(const IEventLocationsProvider& provider,
                                               const std::function<bool(const Ref<ILocationModule>&)>& predicate) {
  std::vector<Ref<ILocationModule>> found;
  for (const auto& module : provider.Locations())
    if (module && (!predicate || predicate(module))) found.push_back(module);
  return found;
}

Ref<ILocationModule> GetLocation(const IEventLocationsProvider& provider, const std::string& uid,
                                 const std::function<bool(const Ref<ILocationModule>&)>& isOfType) {
  for (const auto& module : provider.Locations()) {
    if (!module || (isOfType && !isOfType(module))) continue;
    if (module->Data()->LocationType == LocationType::UnderWater && !module->IsStarted()) continue;
    if (IsBlank(uid) || module->Data()->Uid == uid) return module;
  }
  return nullptr;
}

}  // namespace Tidewell::EventLocationsExtensions
