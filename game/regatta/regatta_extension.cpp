#include "game/regatta/regatta_extension.h"

#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

RegattaPlaces RegattaExtension::CalculatePlaces(const Ref<NeighborhoodModel>& clan) {
  RegattaPlaces places;
  if (!clan) return places;
  for (const auto& [start, place] : clan->RegattaPlaces()) {
    if (place == 1) ++places.First;
    if (place == 2) ++places.Second;
    if (place == 3) ++places.Third;
  }
  return places;
}

}  // namespace Tidewell
