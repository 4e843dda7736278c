#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// How the map treats an item in its present state.
enum class LocationItemLogicFlags {
  VisibleOverClouds = 1,
  PassablePass = 2,
  Walkable = 4,
  BlockVisibility = 8,
  DisableSemitransparent = 16,
  SuitableForDynamite = 32,
  UncoverCloudsIfAlone = 64,
};
ENUM_NAMES(LocationItemLogicFlags, VisibleOverClouds, PassablePass, Walkable, BlockVisibility, DisableSemitransparent,
           SuitableForDynamite, UncoverCloudsIfAlone);
ENUM_FLAGS(LocationItemLogicFlags);

}  // namespace Tidewell
