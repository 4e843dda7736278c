/*
 * Pairs a consumable's uid with its count, and copies any map of such pairs into a list that keeps
 * the map's order.
 */
#pragma once

#include <string>
#include <vector>

namespace Tidewell {

// How many there are of one consumable.
struct ConsumableCount {
  bool operator==(const ConsumableCount&) const = default;

  std::string Uid;
  int Count = 0;
};

using ConsumableCounts = std::vector<ConsumableCount>;

template <class Map>
ConsumableCounts ToConsumableCounts(const Map& counts) {
  ConsumableCounts list;
  for (const auto& [uid, count] : counts) list.push_back({uid, count});
  return list;
}

}  // namespace Tidewell
