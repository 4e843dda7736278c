/*
 * Gives each kind of cell flags a tilemap type that can be stored, and reaches the engine's
 * components beside it on the same owner.
 */
#include "game/location/grid/location_tilemap.h"

#include "engine/scene/scene_object.h"
#include "engine/world/tilemap.h"

namespace Tidewell {

class LocationTilemap final : public BaseLocationTilemap<LocationCellMask> {
  STORED(LocationTilemap, BaseLocationTilemap);
};

class TownLocationTilemap final : public BaseLocationTilemap<TownLocationCellMask> {
  STORED(TownLocationTilemap, BaseLocationTilemap);
};

REGISTER_STORED(ILocationTilemap);
REGISTER_STORED(LocationTilemap);
REGISTER_STORED(TownLocationTilemap);

Ref<Tilemap> ILocationTilemap::GetTilemap() const { return Owner()->GetComponent<Tilemap>(); }

bool ILocationTilemap::IsVisible() const { return Owner()->GetComponent<TilemapRenderer>()->IsEnabled(); }

void ILocationTilemap::SetVisible(bool isVisible) const {
  // Only the renderer is switched, so ILocationGrid can hide a tilemap and still read and paint
  // its cells.
  Owner()->GetComponent<TilemapRenderer>()->SetEnabled(isVisible);
}

}  // namespace Tidewell
