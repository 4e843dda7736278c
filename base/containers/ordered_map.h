#pragma once

#include <tsl/ordered_map.h>

#include <vector>

namespace Tidewell {

// A hash map that is walked in insertion order. Erasing is linear, and inserting moves the entries. A loop sees
// const values; change one through `operator[]` or an iterator's `value()`.
template <class Key, class Value, class Hash = std::hash<Key>>
using OrderedMap = tsl::ordered_map<Key, Value, Hash, std::equal_to<Key>, std::allocator<std::pair<Key, Value>>,
                                    std::vector<std::pair<Key, Value>>>;

}  // namespace Tidewell
