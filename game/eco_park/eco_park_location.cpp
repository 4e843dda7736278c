/*
 * Keeps a working list of the region overlays in the eco park's scene, filled from the stored
 * views and shortened as regions are removed.
 */
#include "game/eco_park/eco_park_location.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(LocationObjectView);
REGISTER_STORED(EcoRegionView);
REGISTER_STORED(EcoParkLocation);
REGISTER_STORED(EcoParkLocationGrid);

void EcoParkLocation::OnInitialize() {
  ILocation::OnInitialize();
  _regionObjects = _ecoRegions;
  // Drops empty slots, so that the search by uid can read each view without a check.
  std::erase(_regionObjects, nullptr);
}

std::vector<Ref<IEcoRegionObject>> EcoParkLocation::Regions() const {
  return {_regionObjects.begin(), _regionObjects.end()};
}

void EcoParkLocation::RemoveRegion(const std::string& uid) {
  const auto found =
      std::ranges::find_if(_regionObjects, [&](const Ref<EcoRegionView>& view) { return view->Uid() == uid; });
  if (found == _regionObjects.end()) return;
  // Holds the view past the erase, so that its object can still be destroyed.
  const Ref<EcoRegionView> view = *found;
  _regionObjects.erase(found);
  if (const auto object = view->GameObject()) object->Destroy();
}

}  // namespace Tidewell
