#pragma once

#include "game/core/text/string_flags.h"

namespace Tidewell {

// Names one or more storages. Two kinds match when they intersect, not when they are equal.
class StorageKind : public StringFlags {
public:
  using StringFlags::StringFlags;

  static constexpr StorageKind Products() { return StorageKind(2); }
  static constexpr StorageKind Silo() { return StorageKind(4); }

  // It names at most one storage.
  constexpr bool IsValid() const { return (Flags() & (Flags() - 1u)) == 0; }

  // "siloStorage" or "productsStorage"; any other kind is logged, and has the empty name.
  std::string StorageToString() const;
};

}  // namespace Tidewell
