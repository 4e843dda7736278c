#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/math/random.h"
#include "game/core/collections/lists.h"

namespace Tidewell {

// A draw in [0, count) from the engine's generator, which every pick without a generator of its own uses.
size_t RandomIndex(size_t count);

// From `lowest` up to, but not including, `end`; `lowest` when the range is empty.
int RandomInRange(int lowest, int end);

// True with that probability.
bool RollChance(float probability);

// An index below `count`: uniform without rates, else weighted. Rates that are all zero give `count`.
size_t GetRandomIndex(size_t count, std::span<const float> rates = {});

namespace Detail {

size_t IndexForDraw(std::span<const float> rates, size_t count, float fraction);
size_t IndexByWeight(std::span<const float> weights, Random& random);
size_t IndexByRate(size_t count, std::span<const float> rates, Random& random);
// The first rate at which the running sum reaches `draw` of the total; the first for a draw of 0 or no positive rate,
// and the last positive one when rounding leaves the target above the sum.
size_t IndexForRateDraw(std::span<const float> rates, double draw);

}  // namespace Detail

// Like all forms of GetRandomItem, gives the default value for no items.
template <class T>
T GetRandomItem(const std::vector<T>& items) {
  return items.empty() ? T{} : items[RandomIndex(items.size())];
}

// The same item for the same seed; the engine's sequence is left alone.
template <class T>
T GetRandomItem(const std::vector<T>& items, int seed) {
  return items.empty() ? T{} : items[Random(seed).Range(0, static_cast<int>(items.size()))];
}

// By weight; the last item when no weight is positive.
template <class T>
T GetRandomItem(const std::vector<std::pair<T, float>>& items, Random& random) {
  if (items.empty()) return {};
  return items[Detail::IndexByWeight(GetConverted(items, &std::pair<T, float>::second), random)].first;
}

template <class T>
T GetAndRemoveRandomItem(std::vector<T>& items) {
  return items.empty() ? T{} : PullOut(items, RandomIndex(items.size()));
}

// Picks among the first `length` items, or all for 0. Rates that are all zero are an error.
template <class T>
T GetRandom(const std::vector<T>& items, std::span<const float> rates = {}, size_t length = 0) {
  return items.at(GetRandomIndex(length == 0 ? items.size() : length, rates));
}

// Uniform without rates; the first item when they are all zero. It always draws once.
template <class T>
T GetRandomFromCollection(const std::vector<T>& items, std::span<const float> rates, Random& random) {
  return items.at(Detail::IndexByRate(items.size(), rates, random));
}

template <class T>
void Shuffle(std::vector<T>& items) {
  for (size_t count = items.size(); count > 1; --count) std::swap(items[RandomIndex(count)], items[count - 1]);
}

// Items that fail `canMove` stay where they are.
template <class T>
void ShuffleSelf(std::vector<T>& items, const std::type_identity_t<std::function<bool(const T&)>>& canMove = {}) {
  for (T& item : items) {
    T& other = items[RandomIndex(items.size())];
    if (!canMove || (canMove(item) && canMove(other))) std::swap(item, other);
  }
}

template <class T>
std::vector<T> AsShuffled(std::vector<T> items) {
  ShuffleSelf(items);
  return items;
}

// Writes the items in their order, starting from a random one.
template <class T>
void ShuffleTo(const std::vector<T>& items, std::vector<T>& target) {
  if (items.empty()) Detail::ThrowEmptyCollection();
  const size_t start = RandomIndex(items.size());
  for (size_t index = 0; index < items.size(); ++index) target.at(index) = items[(start + index) % items.size()];
}

}  // namespace Tidewell
