/*
 * Map helpers built on one lookup: TryGetValue copies the mapped value out, and the
 * default-returning and removing forms wrap it. PullOut goes through TryGetAndRemove, which
 * changes the map, while GetValueOrDefault leaves it alone.
 */
#pragma once

#include <optional>
#include <utility>

#include "base/diagnostics/errors.h"

namespace Tidewell {

template <class Map>
std::optional<typename Map::mapped_type> TryGetValue(const Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found == map.end() ? std::nullopt : std::optional(found->second);
}

// A missing key and a stored default value give the same result; use TryGetValue to tell them
// apart.
template <class Map>
Map::mapped_type GetValueOrDefault(const Map& map, const typename Map::key_type& key) {
  return TryGetValue(map, key).value_or(typename Map::mapped_type{});
}

template <class Map>
std::optional<typename Map::mapped_type> TryGetAndRemove(Map& map, const typename Map::key_type& key) {
  // The copy comes first because erase destroys the entry.
  auto value = TryGetValue(map, key);
  map.erase(key);
  return value;
}

template <class Map>
Map::mapped_type PullOut(Map& map, const typename Map::key_type& key) {
  return TryGetAndRemove(map, key).value_or(typename Map::mapped_type{});
}

// A key that is there already is an error.
template <class Map>
Map::mapped_type AddNGet(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
  if (!map.emplace(key, value).second) throw Error("An entry with the same key has already been added.");
  return value;
}

// Copies every entry, over those with the same keys.
template <class Map, class Other>
void Merge(Map& map, const Other& other) {
  for (const auto& [key, value] : other) map.insert_or_assign(key, value);
}

// `value` is taken by copy, so it stays valid even if the caller passes a reference to an entry
// erased here.
template <class Map>
bool RemoveByValue(Map& map, typename Map::mapped_type value) {
  const auto sizeBefore = map.size();
  // Erasing invalidates the iterator, so the loop goes on from the one erase returns. Removing 1
  // from {a:1, b:2, c:1} leaves only b.
  for (auto entry = map.begin(); entry != map.end();)
    entry = entry->second == value ? map.erase(entry) : std::next(entry);
  return map.size() < sizeBefore;
}

}  // namespace Tidewell
