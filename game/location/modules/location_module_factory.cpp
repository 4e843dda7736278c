/*
 * Keeps one table from location type to maker: each module's registration fills it, and
 * CreateModule looks the type up and calls its maker, or returns null.
 */
#include "game/location/modules/location_module_factory.h"

#include <map>

#include "game/location/modules/i_location_module.h"

namespace Tidewell::LocationModuleFactory {
namespace {

// Filled while the program starts, before any session; read only after.
std::map<LocationType, Maker>& Cases() {
  // Built on first use, so a registration run by another file's static initializer finds it
  // constructed.
  static std::map<LocationType, Maker> cases;
  return cases;
}

}  // namespace

void RegisterLocationModuleCase(LocationType type, Maker maker) { Cases()[type] = std::move(maker); }

bool HasLocationModuleCase(LocationType type) { return Cases().contains(type); }

Ref<ILocationModule> CreateModule(LocationType type, Ref<EventLocationData> data, std::string releaseTrigger) {
  const auto found = Cases().find(type);
  return found == Cases().end() ? nullptr : found->second(std::move(data), std::move(releaseTrigger));
}

}  // namespace Tidewell::LocationModuleFactory
