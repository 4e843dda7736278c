#pragma once

#include <functional>
#include <string>

#include "base/object/ref.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class EventLocationData;
class ILocationModule;

// Makes the module of a location by its kind. Each kind registers its maker beside its module:
// `REGISTER_LOCATION_MODULE(LocationType::TemporaryExpedition, TemporaryExpeditionLocationModule);`
namespace LocationModuleFactory {

using Maker = std::function<Ref<ILocationModule>(Ref<EventLocationData> data, std::string releaseTrigger)>;

void RegisterLocationModuleCase(LocationType type, Maker maker);
bool HasLocationModuleCase(LocationType type);
// Null for a kind that has no module; `type` is the data's location type.
Ref<ILocationModule> CreateModule(LocationType type, Ref<EventLocationData> data, std::string releaseTrigger);

}  // namespace LocationModuleFactory

namespace Detail {
template <class Module>
extern const bool IsLocationModuleCase;
}  // namespace Detail

// In the .cpp of a module: the factory makes it for locations of that kind.
#define REGISTER_LOCATION_MODULE(type, Module)                                                                    \
  template <>                                                                                                     \
  const bool Detail::IsLocationModuleCase<Module> =                                                               \
      (LocationModuleFactory::RegisterLocationModuleCase(type,                                                    \
                                                         [](Ref<EventLocationData> data, std::string trigger) {   \
                                                           return Ref<ILocationModule>(                           \
                                                               New<Module>(std::move(data), std::move(trigger))); \
                                                         }),                                                      \
       true)

}  // namespace Tidewell
