/*
 * Focuses an expedition map on the character's present cell, and falls back to the base class's
 * focus when the current logic is not a tiled one or has no character.
 */
#include "game/expeditions/expedition_location.h"

#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

REGISTER_STORED(ExpeditionLocation);
REGISTER_STORED(ExpeditionLocationGrid);

Vector2Int ExpeditionLocation::AxialFocusPosition() const {
  if (const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic()))
    if (const auto character = logic->CharacterModule()) return character->Position();
  return ILocation::AxialFocusPosition();
}

}  // namespace Tidewell
