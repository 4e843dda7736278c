#pragma once

#include <unordered_map>

#include "game/core/providers/logic_module.h"
#include "game/location/objects/location_object.h"

namespace Tidewell {

// The live objects of a location by item id, so that a tap on a view can find what it belongs to.
class LocationObjectsModule final : public BaseLogicModule {
public:
  // Null when there is none.
  Ref<ILocationObject> GetLocationObject(uint32_t itemId) const {
    const auto found = _locationObjects.find(itemId);
    return found == _locationObjects.end() ? nullptr : found->second;
  }

  void Register(const Ref<ILocationObject>& object) { _locationObjects[object->ItemId()] = object; }
  void Unregister(const Ref<ILocationObject>& object) { _locationObjects.erase(object->ItemId()); }

private:
  void OnRelease() override { _locationObjects.clear(); }

  std::unordered_map<uint32_t, Ref<ILocationObject>> _locationObjects;
};

}  // namespace Tidewell
