#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

// The base of kinds that are sets of flags. No flags neither contain nor are contained in anything.
class StringFlags {
public:
  constexpr StringFlags() = default;
  constexpr explicit StringFlags(int flags) : _flags(flags) {}

  constexpr int Flags() const { return _flags; }
  constexpr bool IsEverything() const { return _flags == -1; }
  constexpr bool IsNothing() const { return _flags == 0; }

  constexpr bool Contains(int flags) const { return flags != 0 && (_flags & flags) == flags; }
  constexpr bool Contains(StringFlags other) const { return Contains(other._flags); }
  constexpr bool Intersect(int flags) const { return (_flags & flags) != 0; }
  constexpr bool Intersect(StringFlags other) const { return Intersect(other._flags); }

  constexpr bool operator==(const StringFlags&) const = default;

private:
  int _flags = 0;

  STORED_RECORD(_flags);
};

}  // namespace Tidewell
