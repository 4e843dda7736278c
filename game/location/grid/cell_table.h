#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/math/vector.h"

namespace Tidewell {

// A value for each cell of a rectangle, in one flat array: for tables over a map whose extent is known, where a
// hash map over tens of thousands of cells spends its time missing the cache. Outside the rectangle there is no
// value to find; writing there widens the rectangle, keeping what it holds.
template <class T>
class CellTable {
public:
  // The cells from `min` up to, but not including, `max`, each with the empty value.
  void Reset(Vector2Int min, Vector2Int max) {
    _min = min;
    // An empty rectangle may come as the bounds of no cells at all, from the largest minimum to the smallest maximum.
    _width = max.X > min.X ? max.X - min.X : 0;
    _height = max.Y > min.Y ? max.Y - min.Y : 0;
    _values.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), T{});
  }

  bool IsEmpty() const { return _values.empty(); }
  Vector2Int Min() const { return _min; }
  // Past the last cell.
  Vector2Int Max() const { return _min + Vector2Int{_width, _height}; }

  // Null outside the rectangle.
  T* Find(Vector2Int cell) {
    const auto index = IndexOf(cell);
    return index < _values.size() ? &_values[index] : nullptr;
  }
  const T* Find(Vector2Int cell) const { return const_cast<CellTable*>(this)->Find(cell); }

  T& operator[](Vector2Int cell) {
    if (T* value = Find(cell)) return *value;
    Widen(cell);
    return *Find(cell);
  }

  // Every cell's value, row after row.
  std::vector<T>& Values() { return _values; }

private:
  // Past the end when outside.
  size_t IndexOf(Vector2Int cell) const {
    const int x = cell.X - _min.X, y = cell.Y - _min.Y;
    if (x < 0 || y < 0 || x >= _width || y >= _height) return _values.size();
    return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
  }

  void Widen(Vector2Int cell) {
    const bool empty = _values.empty();
    const Vector2Int min = empty ? cell : Vector2Int{std::min(_min.X, cell.X), std::min(_min.Y, cell.Y)};
    const Vector2Int max =
        empty ? cell + Vector2Int{1, 1}
              : Vector2Int{std::max(_min.X + _width, cell.X + 1), std::max(_min.Y + _height, cell.Y + 1)};
    CellTable widened;
    widened.Reset(min, max);
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        *widened.Find(_min + Vector2Int{x, y}) = std::move(_values[IndexOf(_min + Vector2Int{x, y})]);
    *this = std::move(widened);
  }

  Vector2Int _min;
  int _width = 0;
  int _height = 0;
  std::vector<T> _values;
};

}  // namespace Tidewell
