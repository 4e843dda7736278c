#pragma once

#include "game/core/text/string_flags.h"

namespace Tidewell {

// Names one or more storages. Two kinds match when they intersect, not when they are equal.
class StorageKind : public StringFlags {
public:
  using StringFlags::StringFlags;

  static constexpr StorageKind Products() { return StorageKind(2); }
  static constexpr StorageKind Silo() { return StorageKind(4); }
};

}  // namespace Tidewell
