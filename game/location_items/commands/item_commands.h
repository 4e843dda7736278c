#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/time/date_time.h"

// The ways to change an item that is on the map. Each writes its record first, and has done so when Execute returns.
namespace Tidewell {

class Context;
class ILocationItem;
class ILocationItemModel;

// Saves a record of the active location as it is now.
Task<> StoreLocationItemModel(const Ref<ILocationItemModel>& model);

// Asks the item's state to destroy it, if that state can.
struct DestroyLocationItemCommand {
  Task<> Execute() const;

  Ref<ILocationItem> Item;
};

struct MoveLocationItemCommand {
  Task<> Execute(this MoveLocationItemCommand self);

  Ref<Tidewell::Context> Context;
  Ref<ILocationItem> Item;
  Vector2Int TargetAxialPosition;
  bool DoSetMoverUsed = false;  // True when the player moved it.
};

struct RemoveLocationItemCommand {
  Task<> Execute(this RemoveLocationItemCommand self);

  Ref<Tidewell::Context> Context;
  std::vector<Ref<ILocationItem>> Items;
  bool DropConsumables = false;
};

// The live item then switches to that state.
struct UpdateLocationItemStateCommand {
  Task<> Execute(this UpdateLocationItemStateCommand self);

  Ref<Tidewell::Context> Context;
  Ref<ILocationItem> Item;
  std::string State;
};

struct UpdateLocationItemStageCommand {
  Task<> Execute() const;

  Ref<ILocationItem> Item;
  uint32_t Stage = 0;
};

struct UpdateLocationItemSubStateCommand {
  Task<> Execute() const;

  Ref<ILocationItem> Item;
  std::string SubState;
};

struct UpdateLocationItemEndTimeCommand {
  Task<> Execute() const;

  Ref<ILocationItem> Item;
  DateTime EndTime;
};

struct UpdateLocationItemResourceCommand {
  Task<> Execute() const;

  Ref<ILocationItem> Item;
  uint32_t Resource = 0;
};

// The item of that uid nearest to the middle of the screen, or null.
struct TryFindLocationItemCommand {
  Task<Ref<ILocationItem>> Execute(this TryFindLocationItemCommand self);

  std::string Uid;
};

}  // namespace Tidewell
