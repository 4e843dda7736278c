#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/math/rect.h"
#include "base/math/vector.h"

namespace Tidewell {

class Context;
class ILocationGrid;
class ILocationItem;
class ILocationItemConfig;
class SceneObject;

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

// How much ground a search with `RoomFor` asks of a place, beside its free grass.
enum class PlacingRoom {
  // A ring of one cell round the footprint on which no item of another kind stands or is drawn, and nothing hidden
  // behind the picture that rises over it.
  AroundIt,
  // Only what lets the player see and reach it: no other kind's picture over the footprint, nothing hidden behind
  // it, and for a building no other kind's footprint against its own. A field may lie against a path's hay bales.
  InSight,
};

// The first cell, in rings around the start, at which the footprint is free grass; the start when there is none.
// With `RoomFor` set, the place must also have the `Room` that it asks for round an item of another kind than that,
// and a building whose `Look` is given must stand where its picture, as drawn, lies over no other kind's picture.
// With `Within` set, the footprint, and the picture of the `Look` where one is given, must lie wholly inside it.
struct FindOptimalLocationPositionCommand {
  Task<Vector2Int> Execute() const;
  // The same search, with nothing where no cell fits.
  std::optional<Vector2Int> Find() const;

  Vector2Int StartPosition;
  Vector2Int Dimensions;
  int MaximalRange = 0;
  std::string RoomFor;
  PlacingRoom Room = PlacingRoom::AroundIt;
  Ref<SceneObject> Look;       // The item's view template, or a preview of it.
  std::optional<Rect> Within;  // A part of the map, in world units, as the part of it that the player sees.
  std::function<bool(Vector2Int)> Accepts;  // A test of a place before its room, as that it joins others of its kind.
};

}  // namespace Tidewell
