#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "base/math/vector.h"

namespace Tidewell {

class Contract;
class ILocationItemConfig;
class ILocationItemModel;
class LocationItemModel;
class Context;

// A record with the next free id, which is neither stored nor shown yet.
Ref<LocationItemModel> NewItemRecord(const std::string& uid, Vector2Int axialPosition, const std::string& state);

// Stores a new item in the context's location, and has it shown. Answers its record at once; null when the location
// has no items model.
struct CreateLocationItemCommand {
  Task<Ref<ILocationItemModel>> Execute(this CreateLocationItemCommand self);

  Ref<Tidewell::Context> Context;
  Ref<ILocationItemConfig> Config;
  Vector2Int AxialPosition;
  std::string State;  // Blank for the config's start state.
  Json Data = Json::Object();
  uint32_t ItemUid = 0;  // 0 for the next free item id.
  std::vector<Ref<Contract>> Contracts;
};

// An item that lasts only while the location is loaded.
struct CreateLocalLocationItemCommand {
  Task<> Execute() const;

  std::string Uid;
  Vector2Int AxialPosition;
  std::string StateId;
};

struct CreateAnyShipBoxItemCommand {
  Task<Ref<ILocationItemModel>> Execute(this CreateAnyShipBoxItemCommand self);

  Ref<Tidewell::Context> Context;
  Vector2Int AxialPosition;
  Json Data = Json::Object();
};

}  // namespace Tidewell
