/*
 * Converts between cells, the owner's space and the world, with the arithmetic of both layouts
 * held in CellToLocal and its inverse LocalToCell, on which the other conversions build.
 */
#include "engine/world/grid.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Grid);

Vector2 Grid::CellToLocal(Vector2 cell) const {
  if (_cellLayout == CellLayout::Rectangle) return cell * _cellSize;
  // With cells of (2, 1), cell (1, 0) lands on (1, 0.5) and cell (0, 1) on (-1, 0.5).
  return Vector2{cell.X - cell.Y, cell.X + cell.Y} * _cellSize / 2;
}

Vector2 Grid::LocalToCell(Vector2 local) const {
  // Both sides of the cell size must be other than zero here.
  const Vector2 cells{local.X / _cellSize.X, local.Y / _cellSize.Y};
  // The sum and the difference undo the isometric step: (1, 0.5) over (2, 1) is (0.5, 0.5), which
  // gives cell (1, 0).
  return _cellLayout == CellLayout::Rectangle ? cells : Vector2{cells.Y + cells.X, cells.Y - cells.X};
}

Vector2Int Grid::WorldToCell(Vector3 world) const {
  // A cell's own corner must come back as that cell, whatever was rounded.
  constexpr float tolerance = 1e-4f;
  const Vector2 cell = LocalToCell(Owner()->InverseTransformPoint(world).XY());
  // Rounds down and not towards zero, so -0.3 belongs to cell -1.
  return {FloorToInt(cell.X + tolerance), FloorToInt(cell.Y + tolerance)};
}

Vector3 Grid::CellToWorld(Vector2Int cell) const {
  return Owner()->TransformPoint(CellToLocal({static_cast<float>(cell.X), static_cast<float>(cell.Y)}));
}

Vector2 Grid::GetCellCenterLocal(Vector2Int cell) const { return CellToLocal({cell.X + 0.5f, cell.Y + 0.5f}); }

Vector3 Grid::GetCellCenterWorld(Vector2Int cell) const { return Owner()->TransformPoint(GetCellCenterLocal(cell)); }

}  // namespace Tidewell
