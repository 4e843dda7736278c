#pragma once

#include <cstdint>

#include "base/object/enum.h"

namespace Tidewell {

// What is known of a cell of a tile grid.
enum class LocationCellMask {
  Map = 1,
  Locked = 2,
  Clouds = 4,
  StartPos = 8,
  Route = 16,
  AutoUncover = 32,
  DebugHasLocationItems = 1 << 20,
  DebugInClouds = 1 << 21,
  DebugIsBlocked = 1 << 22,
};
ENUM_NAMES(LocationCellMask, Map, Locked, Clouds, StartPos, Route, AutoUncover, DebugHasLocationItems, DebugInClouds,
           DebugIsBlocked);
ENUM_FLAGS(LocationCellMask);

// What is known of a cell that items stand on. It is free when it has Grass, and neither a LocationItem nor Blocked
// (a lane, which is walked on).
enum class TownLocationCellMask {
  Grass = 1,
  Water = 2,
  Specific = 4,
  Blocked = 8,
  Locked = 16,
  WaterSpecific = 32,
  Closed = 64,
  Neighbor = 128,
  Clouds = 256,
  StartPos = 512,
  LocationItem = 1024,
};
ENUM_NAMES(TownLocationCellMask, Grass, Water, Specific, Blocked, Locked, WaterSpecific, Closed, Neighbor, Clouds,
           StartPos, LocationItem);
ENUM_FLAGS(TownLocationCellMask);

// Flags of either kind.
struct CellMask {
  CellMask() = default;
  template <FlagsEnum Flags>
  CellMask(Flags flags) : Bits(static_cast<uint32_t>(flags)) {}

  bool Shares(CellMask other) const { return (Bits & other.Bits) != 0; }

  uint32_t Bits = 0;
};

}  // namespace Tidewell
