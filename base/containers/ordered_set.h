#pragma once

#include <tsl/ordered_set.h>

#include <functional>
#include <vector>

#include "base/object/ref.h"

namespace Tidewell {

// A hash set that is walked in insertion order. Erasing is linear, unless the order may change
// (`unordered_erase`). Inserting while walking by index is safe; walking by iterator is not.
template <class Key, class Hash = std::hash<Key>>
using OrderedSet = tsl::ordered_set<Key, Hash, std::equal_to<Key>, std::allocator<Key>, std::vector<Key>>;

// Hashes a Ref by the object that it holds.
struct RefHash {
  template <class T>
  size_t operator()(const Ref<T>& object) const {
    return std::hash<const void*>()(object.Get());
  }
};

template <class T>
using RefSet = OrderedSet<Ref<T>, RefHash>;

}  // namespace Tidewell
