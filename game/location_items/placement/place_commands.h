#pragma once

#include <string>

#include "base/async/task.h"
#include "base/math/vector.h"

namespace Tidewell {

class Context;
class ILocationGrid;
class ILocationItem;
class ILocationItemConfig;

// Finishes a placing once its cell is chosen: moves the item there, or without one creates it.
struct PlaceLocationItemCommand {
  Task<> Execute(this PlaceLocationItemCommand self);

  Ref<Tidewell::Context> Context;
  Ref<ILocationItemConfig> Config;
  Ref<ILocationItem> Item;
  Vector2Int AxialPosition;
  bool SelectLocationItem = false;
  std::string State;  // For a new item; blank for the config's start state.
};

// The first cell, in rings around the start, at which the footprint is free grass; the start when there is none.
// With `RoomFor` set, the cells round the footprint must hold no item either, unless it is of that same kind, and
// the picture that rises over it must hide no item of another kind behind it.
struct FindOptimalLocationPositionCommand {
  Task<Vector2Int> Execute() const;

  Vector2Int StartPosition;
  Vector2Int Dimensions;
  int MaximalRange = 0;
  std::string RoomFor;
};

}  // namespace Tidewell
