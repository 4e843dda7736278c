#pragma once

#include <unordered_map>
#include <vector>

#include "base/math/random.h"
#include "base/math/vector.h"

namespace Tidewell {

// Compares cells by a random number that each keeps until Clear, so that sorting with it shuffles them.
class RandomPositionsSorter {
public:
  RandomPositionsSorter();

  // -1, 0 or 1.
  int Compare(Vector2Int positionA, Vector2Int positionB);
  // Puts the cells in the order of their numbers, drawing each number once; equal numbers go by column, then row.
  void Sort(std::vector<Vector2Int>& positions);
  int RandomNumber(int min, int max) { return _random.Range(min, max); }
  void Clear() { _positionsCache.clear(); }

private:
  uint64_t NumberOf(Vector2Int position);

  Random _random;
  std::unordered_map<Vector2Int, uint64_t, CellHash> _positionsCache;
};

}  // namespace Tidewell
