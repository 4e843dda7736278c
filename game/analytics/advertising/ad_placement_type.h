#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Where the game offers an ad. The name of a value is the placement text that the network hears.
enum class AdPlacementType : uint8_t {
  TownShortOffer = 1,
  LocationShortOffer = 2,
  EnergyBank = 3,
  Cafeteria = 4,
  DiamondBank = 5,
  Billboard = 6,
  DailyGift = 7,
  Interstitial = 8,
  LocationEnergySphere = 9,
  LocationEnergySphereAutoregenerable = 10,
  LocationOxygenSphere = 11
};
ENUM_NAMES(AdPlacementType, TownShortOffer, LocationShortOffer, EnergyBank, Cafeteria, DiamondBank, Billboard,
           DailyGift, Interstitial, LocationEnergySphere, LocationEnergySphereAutoregenerable, LocationOxygenSphere);

// The audiences, by what they have paid lately.
enum class AdCohorts : uint8_t { Zero = 0, Fish = 1, Dolphin = 2, Whale = 3, ExtraWhale = 4 };
ENUM_NAMES(AdCohorts, Zero, Fish, Dolphin, Whale, ExtraWhale);

}  // namespace Tidewell
