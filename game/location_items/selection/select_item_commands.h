#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/rect.h"
#include "base/math/vector.h"
#include "base/stored/stored.h"

// The commands that lead the player's eye and hand to an item.
namespace Tidewell {

class ILocationItem;
class ItemConsumableConfig;

// Brings into view the item with an id or, given a consumable, the nearest item that yields it. When nothing on the map
// yields the consumable, it opens the shop on the entry of an item that does, if the shop has one.
struct SelectLocationItemCommand {
  Task<> Execute(this SelectLocationItemCommand self);

  uint32_t ItemId = 0;
  Ref<ItemConsumableConfig> Consumable;

  // What "nearest" counts from: this cell, else the first item of this kind, else the walking character.
  std::optional<Vector2Int> AxialPosition;
  std::string AxialItemUid;

  bool ShowPointer = false;
  bool Select = false;  // If its state allows that.

  // The cell that "nearest" counts from; {-1, -1} for none.
  Vector2Int CalculateAxialPosition() const;
};

// The item that the search by consumable of SelectLocationItemCommand would find from a cell: the most visible of those
// that yield the consumable, among equals the nearest. None when no item yields it, or where no location is loaded.
Ref<ILocationItem> FindLocationItemYielding(const std::string& consumableUid, Vector2Int from = {-1, -1});

// Moves the camera to an item and asks for a pointer over it, without waiting for either.
struct ShowQuestLocationItemPointerCommand {
  Task<> Execute() const;

  Ref<ILocationItem> Item;
  std::string PointerAlias;
  float PointerTimeout = 0;  // In seconds.
  std::string PivotId;
};

// Moves the camera to a cell and asks for a pointer there, without waiting for either.
struct ShowQuestLocationCoordinatePointerCommand {
  Task<> Execute() const;

  Vector2Int AxialPosition;
  std::string PointerAlias;
  float PointerTimeout = 0;  // In seconds.
  std::string PivotId;
};

// Selects the nearest other item of the parent's uid that has something to do next.
struct SelectNearestLocationItemCommand {
  Task<> Execute(this SelectNearestLocationItemCommand self);

  Ref<ILocationItem> Parent;
};

Task<> SelectNextSpeedUpLocationItem(Ref<ILocationItem> parent, std::vector<std::string> contractIds,
                                     StoredLinks::Fits isWantedState);

// Taps the nearest item whose state is a T and whose running contract is one of those named.
template <class T>
struct SelectNextSpeedUpLocationItemCommand {
  Task<> Execute() const {
    std::vector<std::string> wanted = ContractsIds;
    wanted.push_back(ContractId);
    return SelectNextSpeedUpLocationItem(Parent, std::move(wanted), &Detail::Fits<T>);
  }

  std::string ContractId;
  Ref<ILocationItem> Parent;
  std::vector<std::string> ContractsIds;
};

// Pulls the camera a share of the way to a cell. A coordinate of 0 leaves its axis alone. What must stay in sight,
// such as the map's character, then stands clear of the interface where the camera stops, which may shorten the pull.
struct AdjustCameraToTileCommand {
  Task<> Execute(this AdjustCameraToTileCommand self);

  int X = 0;
  int Y = 0;
  float AdjustCoefficient = 1;
  std::optional<Rect> KeepInSight;  // In world units.
};

}  // namespace Tidewell
