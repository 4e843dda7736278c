#include "game/location/grid/random_positions_sorter.h"

#include "engine/loop/engine.h"

namespace Tidewell {

RandomPositionsSorter::RandomPositionsSorter() : _random(Engine::Current().GetRandom().NextBits()) {}

int RandomPositionsSorter::Compare(Vector2Int positionA, Vector2Int positionB) {
  const uint64_t numberA = NumberOf(positionA);
  const uint64_t numberB = NumberOf(positionB);
  return numberA == numberB ? 0 : numberA > numberB ? 1 : -1;
}

uint64_t RandomPositionsSorter::NumberOf(Vector2Int position) {
  const auto [entry, isNew] = _positionsCache.try_emplace(position);
  if (isNew) entry->second = _random.NextBits();
  return entry->second;
}

}  // namespace Tidewell
