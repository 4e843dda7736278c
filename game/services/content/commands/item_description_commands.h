#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

class IItemConfig;
class SceneObject;
class Sprite;

struct ConsumableDescription {
  std::string NameKey;
  std::string DescriptionKey;
  std::string Label;
  Ref<Sprite> Icon;
  Ref<SceneObject> Preview;
};

// How a booster, an item of the map or a consumable is presented. An unknown uid is logged, and gives an empty one.
class TryLoadConsumableDescriptionCommand {
public:
  explicit TryLoadConsumableDescriptionCommand(std::string uid) : _uid(std::move(uid)) {}

  Task<ConsumableDescription> Execute(this TryLoadConsumableDescriptionCommand self);

private:
  std::string _uid;
};

// The config of a consumable or a booster, or a stand-in for an item of the map. An unknown uid is logged: null.
class TryLoadItemConfigCommand {
public:
  explicit TryLoadItemConfigCommand(std::string itemUid) : _itemUid(std::move(itemUid)) {}

  Task<Ref<IItemConfig>> Execute(this TryLoadItemConfigCommand self);

private:
  std::string _itemUid;
};

}  // namespace Tidewell
