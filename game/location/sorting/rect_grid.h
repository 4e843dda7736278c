#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/containers/ordered_map.h"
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
  // The same into `near`, which keeps its room for the next.
  void Near(const Rect& area, std::vector<Id>& near) const;

private:
  struct Cells {
    int MinX, MinY, MaxX, MaxY;
  };

  std::optional<Cells> CellsOf(const Rect& rect, int64_t mostCells) const;

  float _cellSize;
  // A cell's key holds its column in the high half: the mix spreads both halves over the table.
  struct KeyHash {
    size_t operator()(uint64_t key) const {
      key ^= key >> 33;
      key *= 0xff51afd7ed558ccdULL;
      return key ^ (key >> 33);
    }
  };

  OrderedMap<uint64_t, std::vector<Id>, KeyHash> _byCell;  // Its order means nothing: a cell leaves it by a swap.
  std::vector<Id> _everywhere;
};

}  // namespace Tidewell
