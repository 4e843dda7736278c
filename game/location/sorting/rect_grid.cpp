/*
 * Files ids under the grid cells that their rectangles touch, and gathers those whose cells meet
 * an area. Add and Remove derive the cells in the same way with the same limit, so an id is looked
 * for just where it was put: in its cells, or in the list that belongs to every place.
 */
#include "game/location/sorting/rect_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tidewell {
namespace {

// Beyond this many cells, walking them costs more than meeting the rectangle everywhere.
constexpr int64_t MostCells = 256;

// Neighbours share cells: most cells meet this many rectangles or fewer.
constexpr size_t UsualIdsInACell = 4;

// The step through uint32_t keeps a negative row from spilling its sign into the column half:
// column 1, row -1 gives 0x00000001FFFFFFFF.
uint64_t KeyOf(int x, int y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

}  // namespace

std::optional<RectGrid::Cells> RectGrid::CellsOf(const Rect& rect, int64_t mostCells) const {
  const float bounds[] = {rect.X / _cellSize, rect.Y / _cellSize, rect.Max().X / _cellSize, rect.Max().Y / _cellSize};
  constexpr float limit = 1e9f;
  // A NaN or an infinity fails this test too. The limit keeps the casts to int below in range.
  if (!std::ranges::all_of(bounds, [](float bound) { return std::abs(bound) < limit; })) return std::nullopt;
  if (rect.Width < 0 || rect.Height < 0) return std::nullopt;
  // Floor, not a plain cast, puts -0.5 in cell -1. The far edge counts as touched: with cells of
  // 10, a span from 0 to 10 covers cells 0 and 1.
  const Cells cells{static_cast<int>(std::floor(bounds[0])), static_cast<int>(std::floor(bounds[1])),
                    static_cast<int>(std::floor(bounds[2])), static_cast<int>(std::floor(bounds[3]))};
  const int64_t count = (int64_t{cells.MaxX} - cells.MinX + 1) * (int64_t{cells.MaxY} - cells.MinY + 1);
  if (count > mostCells) return std::nullopt;
  return cells;
}

void RectGrid::Add(Id id, const Rect& rect) {
  const auto cells = CellsOf(rect, MostCells);
  if (!cells) return _everywhere.push_back(id);
  for (int x = cells->MinX; x <= cells->MaxX; ++x)
    for (int y = cells->MinY; y <= cells->MaxY; ++y) {
      std::vector<Id>& ids = _byCell[KeyOf(x, y)];
      if (ids.capacity() == 0) ids.reserve(UsualIdsInACell);
      ids.push_back(id);
    }
}

void RectGrid::Remove(Id id, const Rect& rect) {
  const auto cells = CellsOf(rect, MostCells);
  if (!cells) return void(std::erase(_everywhere, id));
  for (int x = cells->MinX; x <= cells->MaxX; ++x)
    for (int y = cells->MinY; y <= cells->MaxY; ++y) {
      auto cell = _byCell.find(KeyOf(x, y));
      if (cell == _byCell.end()) continue;
      std::erase(cell.value(), id);
      // Empty cells are dropped, so the table's size stays the number of occupied cells, which
      // Near weighs.
      if (cell->second.empty()) _byCell.unordered_erase(cell);
    }
}

std::vector<RectGrid::Id> RectGrid::Near(const Rect& area) const {
  std::vector<Id> near;
  Near(area, near);
  return near;
}

void RectGrid::Near(const Rect& area, std::vector<Id>& near) const {
  near.assign(_everywhere.begin(), _everywhere.end());
  const auto cells = CellsOf(area, std::numeric_limits<int64_t>::max());
  // Reads cells without a check, so it may be called only when they exist. The casts give column
  // and row their signs back.
  const auto isInside = [&](uint64_t key) {
    const auto x = static_cast<int32_t>(key >> 32);
    const auto y = static_cast<int32_t>(key);
    return x >= cells->MinX && x <= cells->MaxX && y >= cells->MinY && y <= cells->MaxY;
  };
  // Takes the shorter walk: an area of 10000 cells over 300 occupied ones goes through the 300. An
  // area with no usable cells gets every id.
  if (!cells || (int64_t{cells->MaxX} - cells->MinX + 1) * (int64_t{cells->MaxY} - cells->MinY + 1) >
                    static_cast<int64_t>(_byCell.size())) {
    for (const auto& [key, ids] : _byCell)
      if (!cells || isInside(key)) near.insert(near.end(), ids.begin(), ids.end());
  } else {
    for (int x = cells->MinX; x <= cells->MaxX; ++x)
      for (int y = cells->MinY; y <= cells->MaxY; ++y)
        if (const auto cell = _byCell.find(KeyOf(x, y)); cell != _byCell.end())
          near.insert(near.end(), cell->second.begin(), cell->second.end());
  }
  // An id appears once for each shared cell; unique drops only adjacent repeats, so the sort must
  // come first.
  std::ranges::sort(near);
  near.erase(std::ranges::unique(near).begin(), near.end());
}

}  // namespace Tidewell
