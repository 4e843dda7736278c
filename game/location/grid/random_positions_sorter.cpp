#include "game/location/grid/random_positions_sorter.h"

#include <algorithm>

#include "engine/loop/engine.h"

namespace Tidewell {

RandomPositionsSorter::RandomPositionsSorter() : _random(Engine::Current().GetRandom().NextBits()) {}

int RandomPositionsSorter::Compare(Vector2Int positionA, Vector2Int positionB) {
  const uint64_t numberA = NumberOf(positionA);
  const uint64_t numberB = NumberOf(positionB);
  return numberA == numberB ? 0 : numberA > numberB ? 1 : -1;
}

void RandomPositionsSorter::Sort(std::vector<Vector2Int>& positions) {
  std::vector<std::pair<uint64_t, Vector2Int>> keyed;
  keyed.reserve(positions.size());
  for (const Vector2Int position : positions) keyed.emplace_back(NumberOf(position), position);
  std::ranges::sort(keyed, [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second.X != b.second.X ? a.second.X < b.second.X : a.second.Y < b.second.Y;
  });
  for (size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].second;
}

uint64_t RandomPositionsSorter::NumberOf(Vector2Int position) {
  const auto [entry, isNew] = _positionsCache.try_emplace(position);
  if (isNew) entry->second = _random.NextBits();
  return entry->second;
}

}  // namespace Tidewell
