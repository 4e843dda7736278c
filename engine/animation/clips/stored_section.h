#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

// A stored field that a method of its asset reads, for terse formats in which each field builds on those before it.
// It copies nothing, as assets are shared.
template <class Owner>
struct StoredSection {
  Owner* Of;
  void (Owner::*Reader)(const Json&, StoredReader&);
};

template <class Owner>
struct Detail::Codec<StoredSection<Owner>> {
  static void Read(const Json& json, StoredSection<Owner>& section, StoredReader& reader) {
    (section.Of->*section.Reader)(json, reader);
  }
  static void Copy(const StoredSection<Owner>&, StoredSection<Owner>&, StoredCopier&) {}
};

}  // namespace Tidewell
