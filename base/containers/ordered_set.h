#pragma once

#include <tsl/ordered_set.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/object/ref.h"

namespace Tidewell {

// A hash set that is walked in insertion order. Erasing is linear, unless the order may change
// (`unordered_erase`). Inserting while walking by index is safe; walking by iterator is not.
template <class Key, class Hash = std::hash<Key>>
using OrderedSet = tsl::ordered_set<Key, Hash, std::equal_to<Key>, std::allocator<Key>, std::vector<Key>>;

// Hashes a Ref by the object that it holds. The set picks a bucket by the hash's low bits, and an address's low bits
// are its alignment, the same for every object, so the address is mixed first: otherwise a few thousand objects crowd
// into a fraction of the buckets and every lookup walks a long run of them.
struct RefHash {
  template <class T>
  size_t operator()(const Ref<T>& object) const {
    auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object.Get()));
    bits = (bits ^ (bits >> 33)) * 0xff51afd7ed558ccdULL;
    return static_cast<size_t>(bits ^ (bits >> 33));
  }
};

template <class T>
using RefSet = OrderedSet<Ref<T>, RefHash>;

}  // namespace Tidewell
