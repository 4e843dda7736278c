/*
 * Keeps the flags of a location's cells and converts between world points, axial positions and the
 * engine's cells. Initializing reads the flags from the painted tilemaps; later changes go to the
 * flag table and to the tilemaps that share a flag, so the two are updated together. The table is
 * keyed by axial position, while tilemaps take engine cells, hence the conversion at each
 * crossing.
 */
#include "game/location/grid/location_grid.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"
#include "engine/world/tilemap.h"
#include "game/location/grid/location_tilemap.h"

namespace Tidewell {

REGISTER_STORED(ILocationGrid);
REGISTER_STORED(TownLocationGrid);

std::vector<Vector2Int> FootprintCells(Vector2Int axial, Vector2Int dimensions) {
  std::vector<Vector2Int> cells;
  FootprintCells(axial, dimensions, cells);
  return cells;
}

void FootprintCells(Vector2Int axial, Vector2Int dimensions, std::vector<Vector2Int>& cells) {
  cells.clear();
  // This also keeps a negative size from turning into a huge one in the cast below.
  if (dimensions.X <= 0 || dimensions.Y <= 0) return;
  cells.reserve(static_cast<size_t>(dimensions.X) * static_cast<size_t>(dimensions.Y));
  // From (4, 7) with a size of 2 by 2: (4, 7), (4, 8), (5, 7), (5, 8).
  for (int column = 0; column < dimensions.X; ++column)
    for (int row = 0; row < dimensions.Y; ++row) cells.push_back(axial + Vector2Int{column, row});
}

void ILocationGrid::OnValidate() { _grid = Owner()->GetComponent<Grid>(); }

void ILocationGrid::Initialize() {
  _locationTilemaps = Owner()->GetComponentsInChildren<ILocationTilemap>();
  for (const auto& tilemap : _locationTilemaps) {
    tilemap->SetVisible(false);
    // A cell painted on several tilemaps gathers the flags of them all. GetCorrectPosition undoes
    // itself, so it serves both ways: cell (-3, -2) becomes axial (2, 3), and that becomes (-3,
    // -2) again.
    for (const Vector2Int cell : tilemap->GetTilemap()->PaintedCells())
      _cellMasks[GetCorrectPosition(cell)].Bits |= tilemap->GetCellMask().Bits;
  }
}

Vector2Int ILocationGrid::GetAxialPosition(Vector3 world) const {
  return GetCorrectPosition(_grid->WorldToCell(world));
}

Vector3 ILocationGrid::GetWorldPosition(Vector2Int axial) const {
  return _grid->GetCellCenterWorld(GetCorrectPosition(axial));
}

IsoPlane ILocationGrid::GetDimensionsIsoPlane(Vector3 world, Vector2Int dimensions) const {
  const auto [width, height] = dimensions;
  // `world` may be any point of the top cell, as it is snapped to that cell first. A corner is
  // then a cell's centre moved by half a cell towards `side`.
  const auto corner = [this, top = GetAxialPosition(world)](Vector2Int cell, Vector2 side) {
    return GetWorldPosition(top + cell) + Vector3(_grid->CellSize() * side / 2);
  };
  if (_grid->Layout() == CellLayout::Rectangle)
    return {corner({1, 0}, {-1, 1}), corner({width - 2, height - 1}, {1, -1}), corner({0, height - 2}, {-1, -1}),
            corner({width - 1, 1}, {1, 1})};
  // For a size of 2 by 3 the corners come from cells (0, 0), (1, 2), (0, 2) and (1, 0), in the
  // order of IsoPlane's fields.
  return {corner({0, 0}, {0, 1}), corner({width - 1, height - 1}, {0, -1}), corner({0, height - 1}, {-1, 0}),
          corner({width - 1, 0}, {1, 0})};
}

Vector2Int ILocationGrid::ConvertGridPosition(Vector2Int axial, const ILocationGrid& targetGrid) const {
  const auto convert = [](int position, float ownSize, float targetSize) {
    // With cells of 1 here and 4 there the ratio is 4, and position 10 falls in 2. A target with
    // smaller cells gives a ratio of 0, which must not be divided by.
    const int ratio = FloorToInt(targetSize / ownSize);
    return ratio == 0 ? 0 : position / ratio;
  };
  const Vector2 own = _grid->CellSize();
  const Vector2 target = targetGrid._grid->CellSize();
  return {convert(axial.X, own.X, target.X), convert(axial.Y, own.Y, target.Y)};
}

bool ILocationGrid::HasCellMask(Vector2Int axial, CellMask mask) const {
  const auto found = _cellMasks.find(axial);
  return found != _cellMasks.end() && found->second.Shares(mask);
}

ILocationGrid::Coverage ILocationGrid::HasCellMasks(Vector2Int axial, Vector2Int dimensions, CellMask mask) const {
  // An empty footprint covers nothing; without this, zero hits out of zero cells would count as
  // All.
  if (dimensions.X == 0 || dimensions.Y == 0) return {};
  const auto cells = FootprintCells(axial, dimensions);
  const auto hits = std::ranges::count_if(cells, [&](Vector2Int cell) { return HasCellMask(cell, mask); });
  return {hits == std::ssize(cells), hits > 0};
}

std::vector<Vector2Int> ILocationGrid::GetAxialPositions(CellMask mask) const {
  std::vector<Vector2Int> positions;
  for (const auto& [axial, flags] : _cellMasks)
    if (flags.Shares(mask)) positions.push_back(axial);
  return positions;
}

std::vector<Vector2Int> ILocationGrid::GetAxialPositions(const Tilemap& tilemap, const Grid& localGrid) const {
  std::vector<Vector2Int> positions = tilemap.PaintedCells();
  // The two grids may differ in cell size, so each tile goes through the world position of its
  // centre. Several small tiles can land on one cell, and the repeats are kept.
  for (Vector2Int& position : positions) position = GetAxialPosition(localGrid.GetCellCenterWorld(position));
  return positions;
}

void ILocationGrid::AddCellMask(Vector2Int axial, CellMask mask) {
  _cellMasks[axial].Bits |= mask.Bits;
  for (const auto& tilemap : _locationTilemaps)
    if (tilemap->GetCellMask().Shares(mask))
      tilemap->GetTilemap()->SetTile(GetCorrectPosition(axial), tilemap->GetTile());
}

void ILocationGrid::RemoveCellMask(Vector2Int axial, CellMask mask) {
  // The check keeps a removal from adding an entry. The entry itself stays, even with no flags
  // left.
  if (_cellMasks.contains(axial)) _cellMasks.at(axial).Bits &= ~mask.Bits;
  for (const auto& tilemap : _locationTilemaps)
    if (tilemap->GetCellMask().Shares(mask)) tilemap->GetTilemap()->SetTile(GetCorrectPosition(axial), nullptr);
}

void ILocationGrid::AddCellMasks(Vector2Int axial, Vector2Int dimensions, CellMask mask,
                                 std::span<const Vector2Int> excludeCells) {
  // Exclusions are offsets: from (5, 5), an excluded (1, 0) skips cell (6, 5).
  for (const Vector2Int cell : FootprintCells(axial, dimensions))
    if (std::ranges::count(excludeCells, cell - axial) == 0) AddCellMask(cell, mask);
}

void ILocationGrid::RemoveCellMasks(Vector2Int axial, Vector2Int dimensions, CellMask mask) {
  for (const Vector2Int cell : FootprintCells(axial, dimensions)) RemoveCellMask(cell, mask);
}

}  // namespace Tidewell
