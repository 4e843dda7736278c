#pragma once

#include "base/object/ref.h"

namespace Tidewell {

class NeighborhoodModel;

// Counts of a clan's first, second and third places in past regattas.
struct RegattaPlaces {
  int First = 0;
  int Second = 0;
  int Third = 0;
};

namespace RegattaExtension {
RegattaPlaces CalculatePlaces(const Ref<NeighborhoodModel>& clan);
}  // namespace RegattaExtension

}  // namespace Tidewell
