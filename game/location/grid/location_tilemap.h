#pragma once

#include "engine/scene/component.h"
#include "game/location/grid/cell_masks.h"

namespace Tidewell {

class Tile;
class Tilemap;

// A tilemap whose painted cells are those that carry some flags. It is hidden unless somebody wants to see them.
class ILocationTilemap : public Component {
public:
  virtual CellMask GetCellMask() const = 0;

  Ref<Tilemap> GetTilemap() const;
  const Ref<Tile>& GetTile() const { return _tile; }

  bool IsVisible() const;
  void SetVisible(bool isVisible) const;

private:
  Ref<Tile> _tile;

  STORED(ILocationTilemap, Component, _tile);
};

template <class Flags>
class BaseLocationTilemap : public ILocationTilemap {
  CellMask GetCellMask() const override { return _cellMask; }

  Flags _cellMask{};

  STORED_INLINE(ILocationTilemap, _cellMask);
};

}  // namespace Tidewell
