#pragma once

#include <span>
#include <vector>

#include "base/containers/ordered_map.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/iso_plane.h"

namespace Tidewell {

class Grid;
class ILocationTilemap;
class Tilemap;

enum class LocationGridType { Default, Tiles };
ENUM_NAMES(LocationGridType, Default, Tiles);

// The cells of a location, with their flags. The game names a cell by its axial position: X is the column, which runs
// down to the right, and Y the row, which runs down to the left. A footprint reaches down from its top cell.
class ILocationGrid : public Component, public virtual IInitializable {
public:
  struct Coverage {
    bool All = false;
    bool Any = false;
  };

  LocationGridType GetLocationGridType() const { return _locationGridType; }
  const Ref<Grid>& GetGrid() const { return _grid; }
  const std::vector<Ref<ILocationTilemap>>& LocationTilemaps() const { return _locationTilemaps; }

  // Reads the flags from what is painted on the tilemaps below it.
  void Initialize() override;
  void Release() override { _locationTilemaps.clear(); }

  // From an axial position to the engine's cell, and back.
  virtual Vector2Int GetCorrectPosition(Vector2Int position) const { return {-position.Y, -position.X}; }

  Vector2Int GetAxialPosition(Vector3 world) const;
  Vector3 GetWorldPosition(Vector2Int axial) const;  // The cell's centre.
  Vector3 GetWorldPosition(Vector3 world) const { return GetWorldPosition(GetAxialPosition(world)); }
  IsoPlane GetDimensionsIsoPlane(Vector3 world, Vector2Int dimensions) const;

  // The cell of a coarser grid that holds a cell of this one.
  Vector2Int ConvertGridPosition(Vector2Int axial, const ILocationGrid& targetGrid) const;

  // One flag in common is enough.
  bool HasCellMask(Vector2Int axial, CellMask mask) const;
  Coverage HasCellMasks(Vector2Int axial, Vector2Int dimensions, CellMask mask) const;
  bool IsWalkable(Vector2Int axial, CellMask lockCellMask) const { return !HasCellMask(axial, lockCellMask); }
  std::vector<Vector2Int> GetAxialPositions(CellMask mask) const;

  // Where the tiles of any tilemap, laid out on `localGrid`, fall on this grid.
  std::vector<Vector2Int> GetAxialPositions(const Tilemap& tilemap, const Grid& localGrid) const;

  // These also paint and erase the tilemaps that stand for the flags. Excluded cells count from `axial`.
  void AddCellMask(Vector2Int axial, CellMask mask);
  void RemoveCellMask(Vector2Int axial, CellMask mask);
  void AddCellMasks(Vector2Int axial, Vector2Int dimensions, CellMask mask,
                    std::span<const Vector2Int> excludeCells = {});
  void RemoveCellMasks(Vector2Int axial, Vector2Int dimensions, CellMask mask);

private:
  void OnValidate() override;

  LocationGridType _locationGridType = LocationGridType::Default;
  Ref<Grid> _grid;
  std::vector<Ref<ILocationTilemap>> _locationTilemaps;
  OrderedMap<Vector2Int, CellMask, CellHash> _cellMasks;

  STORED(ILocationGrid, Component, _locationGridType, _grid);
};

class TownLocationGrid final : public ILocationGrid {
  STORED(TownLocationGrid, ILocationGrid);
};

// The axial positions of a footprint, column by column.
std::vector<Vector2Int> FootprintCells(Vector2Int axial, Vector2Int dimensions);
// The same into `cells`, which keeps its room for the next.
void FootprintCells(Vector2Int axial, Vector2Int dimensions, std::vector<Vector2Int>& cells);

}  // namespace Tidewell
