#include "game/location/grid/random_positions_sorter.h"

#include <algorithm>
#include <bit>

#include "engine/loop/engine.h"

namespace Tidewell {

RandomPositionsSorter::RandomPositionsSorter() : RandomPositionsSorter(Engine::Current().GetRandom().NextBits()) {}

RandomPositionsSorter::RandomPositionsSorter(uint64_t seed) : _random(seed) {}

int RandomPositionsSorter::Compare(Vector2Int positionA, Vector2Int positionB) {
  const uint64_t numberA = NumberOf(positionA);
  const uint64_t numberB = NumberOf(positionB);
  return numberA == numberB ? 0 : numberA > numberB ? 1 : -1;
}

void RandomPositionsSorter::Sort(std::vector<Vector2Int>& positions) {
  _keyed.clear();
  for (const Vector2Int position : positions) _keyed.push_back({NumberOf(position), position});
  Order(positions);
}

void RandomPositionsSorter::Shuffle(std::vector<Vector2Int>& distinctPositions) {
  _keyed.clear();
  for (const Vector2Int position : distinctPositions) _keyed.push_back({_random.NextBits(), position});
  Order(distinctPositions);
}

// The numbers are uniform, so a counting pass over their top bits, with a bucket for every one or two cells, leaves a
// handful in each bucket to be put in order among themselves: linear in the cells on average, where a sort by
// comparison is not, and the fog of a large map has tens of thousands of cells.
void RandomPositionsSorter::Order(std::vector<Vector2Int>& positions) {
  const size_t count = _keyed.size();
  const int bits = std::max(1, static_cast<int>(std::bit_width(count)) - 1);
  const int shift = 64 - bits;
  _bucketStarts.assign((size_t{1} << bits) + 1, 0);
  for (const Keyed& keyed : _keyed) ++_bucketStarts[(keyed.Number >> shift) + 1];
  for (size_t bucket = 1; bucket < _bucketStarts.size(); ++bucket) _bucketStarts[bucket] += _bucketStarts[bucket - 1];
  _ordered.resize(count);
  for (const Keyed& keyed : _keyed) _ordered[_bucketStarts[keyed.Number >> shift]++] = keyed;

  // Each bucket now ends where the next began; within it, by number, then column, then row.
  const auto less = [](const Keyed& a, const Keyed& b) {
    if (a.Number != b.Number) return a.Number < b.Number;
    return a.Position.X != b.Position.X ? a.Position.X < b.Position.X : a.Position.Y < b.Position.Y;
  };
  size_t begin = 0;
  for (size_t bucket = 0; bucket + 1 < _bucketStarts.size(); ++bucket) {
    const size_t end = _bucketStarts[bucket];
    for (size_t i = begin + 1; i < end; ++i)
      for (size_t j = i; j > begin && less(_ordered[j], _ordered[j - 1]); --j) std::swap(_ordered[j], _ordered[j - 1]);
    begin = end;
  }
  for (size_t i = 0; i < count; ++i) positions[i] = _ordered[i].Position;
}

uint64_t RandomPositionsSorter::NumberOf(Vector2Int position) {
  const auto [entry, isNew] = _positionsCache.try_emplace(position);
  if (isNew) entry->second = _random.NextBits();
  return entry->second;
}

}  // namespace Tidewell
