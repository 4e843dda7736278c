#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

// A map entry in content, where the entries are written as a list.
template <class TKey, class TValue>
struct KeyValueSerializablePair {
  TKey Key{};
  TValue Value{};

  STORED_RECORD(Key, Value);
};

}  // namespace Tidewell
