/*
 * Keeps a two-dimensional grid in one flat vector, where reads and writes pass a bounds check
 * before a position is computed.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace Tidewell {

// A rectangle of values in which a position outside is no error.
template <class T>
class Array2D {
public:
  Array2D() = default;
  // Negative lengths count as 0, which leaves a grid that contains no position. The vector's size
  // uses the clamped lengths, so it must stay declared after them.
  Array2D(int length0, int length1)
      : _length0(std::max(length0, 0)),
        _length1(std::max(length1, 0)),
        _values(static_cast<size_t>(_length0) * _length1) {}

  int Length0() const { return _length0; }
  int Length1() const { return _length1; }
  bool Contains(int index0, int index1) const {
    return index0 >= 0 && index0 < _length0 && index1 >= 0 && index1 < _length1;
  }

  std::optional<T> Get(int index0, int index1) const {
    return Contains(index0, index1) ? std::optional<T>(_values[Offset(index0, index1)]) : std::nullopt;
  }

  bool Set(int index0, int index1, T value) {
    if (!Contains(index0, index1)) return false;
    _values[Offset(index0, index1)] = std::move(value);
    return true;
  }

private:
  // Values with the same first index lie together: in a 3 by 4 grid, (2, 1) is at 2 * 4 + 1 = 9.
  // Callers check Contains first.
  size_t Offset(int index0, int index1) const { return static_cast<size_t>(index0) * _length1 + index1; }

  int _length0 = 0;
  int _length1 = 0;
  std::vector<T> _values;
};

}  // namespace Tidewell
