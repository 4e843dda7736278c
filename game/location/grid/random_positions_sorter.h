#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "base/math/random.h"
#include "base/math/vector.h"

namespace Tidewell {

// Compares cells by a random number that each keeps until Clear, so that sorting with it shuffles them.
class RandomPositionsSorter {
public:
  RandomPositionsSorter();
  explicit RandomPositionsSorter(uint64_t seed);

  // -1, 0 or 1.
  int Compare(Vector2Int positionA, Vector2Int positionB);
  // Puts the cells in the order of their numbers, drawing each number once; equal numbers go by column, then row.
  void Sort(std::vector<Vector2Int>& positions);
  // The order that Sort gives cells it has not seen since Clear, for a list in which no cell comes twice: each draws
  // a fresh number, in list order, and none is kept.
  void Shuffle(std::vector<Vector2Int>& distinctPositions);
  int RandomNumber(int min, int max) { return _random.Range(min, max); }
  void Clear() { _positionsCache.clear(); }

private:
  struct Keyed {
    uint64_t Number;
    Vector2Int Position;
  };

  uint64_t NumberOf(Vector2Int position);
  // Draw and Redraw give the same numbers, one for each cell in list order.
  template <class Draw, class Redraw>
  void Order(std::vector<Vector2Int>& positions, Draw draw, Redraw redraw);
  // Writes the part in order from `out` on.
  void OrderPart(std::span<const Keyed> part, std::vector<Vector2Int>::iterator out);

  Random _random;
  std::unordered_map<Vector2Int, uint64_t, CellHash> _positionsCache;
  // Scratch for Order, kept so that a sort of the same size allocates nothing.
  std::vector<uint64_t> _numbers;
  std::vector<Keyed> _ordered;
  std::vector<Keyed> _part;
  std::vector<uint32_t> _bucketStarts;
};

}  // namespace Tidewell
