#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Tidewell {

// Sorts by a key, equal keys keeping their order. The standard library's stable sort cannot be used with this
// compiler and library together, so this sorts the positions and rebuilds the list.
template <class T, class Key>
void StableSortBy(std::vector<T>& items, Key key) {
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::sort(order, [&](size_t a, size_t b) {
    const auto left = key(items[a]);
    const auto right = key(items[b]);
    return left < right || (!(right < left) && a < b);
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

}  // namespace Tidewell
