#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/math/rect.h"

namespace Tidewell {

// Rectangles by the square cells of the map that they touch, to find quickly what stands near a place. A rectangle
// that touches very many cells, or has no proper size, is kept apart and found near every place.
class RectGrid {
public:
  using Id = uint64_t;

  explicit RectGrid(float cellSize) : _cellSize(cellSize) {}

  // The rectangle is the one to remove it by.
  void Add(Id id, const Rect& rect);
  void Remove(Id id, const Rect& rect);

  // Each id whose cells meet those of the area, once, in ascending order. Their rectangles may still miss the area.
  std::vector<Id> Near(const Rect& area) const;

private:
  struct Cells {
    int MinX, MinY, MaxX, MaxY;
  };

  std::optional<Cells> CellsOf(const Rect& rect, int64_t mostCells) const;

  float _cellSize;
  std::unordered_map<uint64_t, std::vector<Id>> _byCell;
  std::vector<Id> _everywhere;
};

}  // namespace Tidewell
