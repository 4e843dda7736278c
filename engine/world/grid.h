#pragma once

#include "base/math/vector.h"
#include "base/object/enum.h"
#include "engine/scene/component.h"

namespace Tidewell {

// In an isometric grid the cells are diamonds: X runs up to the right and Y up to the left, from a cell's lowest
// corner.
enum class CellLayout { Rectangle, Isometric };
ENUM_NAMES(CellLayout, Rectangle, Isometric);

// Lays cells over the plane of its object.
class Grid final : public Component {
public:
  CellLayout Layout() const { return _cellLayout; }
  void SetLayout(CellLayout layout) { _cellLayout = layout; }
  Vector2 CellSize() const { return _cellSize; }
  void SetCellSize(Vector2 size) { _cellSize = size; }

  // Between the owner's space and cell coordinates with fractions.
  Vector2 CellToLocal(Vector2 cell) const;
  Vector2 LocalToCell(Vector2 local) const;

  Vector2Int WorldToCell(Vector3 world) const;
  Vector3 CellToWorld(Vector2Int cell) const;
  Vector2 GetCellCenterLocal(Vector2Int cell) const;
  Vector3 GetCellCenterWorld(Vector2Int cell) const;

private:
  CellLayout _cellLayout = CellLayout::Rectangle;
  Vector2 _cellSize{1, 1};

  STORED(Grid, Component, _cellLayout, _cellSize);
};

}  // namespace Tidewell
