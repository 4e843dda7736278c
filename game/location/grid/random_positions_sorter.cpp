#include "game/location/grid/random_positions_sorter.h"

#include <algorithm>
#include <array>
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
  _numbers.clear();
  for (const Vector2Int position : positions) _numbers.push_back(NumberOf(position));
  size_t counted = 0, placed = 0;
  Order(positions, [&] { return _numbers[counted++]; }, [&] { return _numbers[placed++]; });
}

// The numbers are drawn twice from the same point of the sequence, once to count them and once to place them, so that
// a long list needs no list of numbers beside it.
void RandomPositionsSorter::Shuffle(std::vector<Vector2Int>& distinctPositions) {
  Random counting = _random;
  Order(distinctPositions, [&counting] { return counting.NextBits(); }, [this] { return _random.NextBits(); });
}

namespace {

constexpr int TopBits = 8;
constexpr int BelowTop = 64 - TopBits;

}  // namespace

// The numbers are uniform, so counting them by their top byte splits the list into 256 parts of about equal length,
// written to 256 places at once, and a second count by the next bits leaves a handful in each bucket to be put in
// order among themselves. That is linear in the cells on average, where a sort by comparison is not, and each part is
// small enough to stay in the cache: the fog of a large map has tens of thousands of cells.
template <class Draw, class Redraw>
void RandomPositionsSorter::Order(std::vector<Vector2Int>& positions, Draw draw, Redraw redraw) {
  const size_t count = positions.size();
  std::array<size_t, (1 << TopBits) + 1> starts{};
  for (size_t i = 0; i < count; ++i) ++starts[(draw() >> BelowTop) + 1];
  for (size_t part = 1; part < starts.size(); ++part) starts[part] += starts[part - 1];
  std::array<size_t, 1 << TopBits> next;
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  // Never shrunk, so that a short list between two long ones does not cost the next a fill of its whole length.
  if (_ordered.size() < count) _ordered.resize(count);
  for (const Vector2Int position : positions) {
    const uint64_t number = redraw();
    _ordered[next[number >> BelowTop]++] = {number, position};
  }
  // Each part is put in order and written out while it is at hand.
  for (size_t part = 0; part + 1 < starts.size(); ++part) {
    const size_t begin = starts[part], length = starts[part + 1] - begin;
    if (length == 1) positions[begin] = _ordered[begin].Position;
    if (length > 1)
      OrderPart(std::span(_ordered).subspan(begin, length), positions.begin() + static_cast<ptrdiff_t>(begin));
  }
}

// Numbers that agree in their top byte, by number, then column, then row.
void RandomPositionsSorter::OrderPart(std::span<const Keyed> part, std::vector<Vector2Int>::iterator out) {
  const int bits = std::max(1, static_cast<int>(std::bit_width(part.size())) - 1);
  const int low = BelowTop - bits;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  const auto bucketOf = [&](const Keyed& keyed) { return static_cast<size_t>((keyed.Number >> low) & mask); };
  _bucketStarts.assign((size_t{1} << bits) + 1, 0);
  for (const Keyed& keyed : part) ++_bucketStarts[bucketOf(keyed) + 1];
  for (size_t bucket = 1; bucket < _bucketStarts.size(); ++bucket) _bucketStarts[bucket] += _bucketStarts[bucket - 1];
  if (_part.size() < part.size()) _part.resize(part.size());
  for (const Keyed& keyed : part) _part[_bucketStarts[bucketOf(keyed)]++] = keyed;

  // Each bucket now ends where the next began.
  const auto less = [](const Keyed& a, const Keyed& b) {
    if (a.Number != b.Number) return a.Number < b.Number;
    return a.Position.X != b.Position.X ? a.Position.X < b.Position.X : a.Position.Y < b.Position.Y;
  };
  size_t begin = 0;
  for (size_t bucket = 0; bucket + 1 < _bucketStarts.size(); ++bucket) {
    const size_t end = _bucketStarts[bucket];
    for (size_t i = begin + 1; i < end; ++i)
      for (size_t j = i; j > begin && less(_part[j], _part[j - 1]); --j) std::swap(_part[j], _part[j - 1]);
    begin = end;
  }
  for (size_t i = 0; i < part.size(); ++i) *out++ = _part[i].Position;
}

uint64_t RandomPositionsSorter::NumberOf(Vector2Int position) {
  const auto [entry, isNew] = _positionsCache.try_emplace(position);
  if (isNew) entry->second = _random.NextBits();
  return entry->second;
}

}  // namespace Tidewell
