#pragma once

#include "base/async/task.h"
#include "game/core/configs/base_config.h"
#include "game/economy/storage/storage_kind.h"

namespace Tidewell {

struct ItemsSetContainer;

class Sprite;

// What sorts of thing a consumable is. Besides the flags named here, content uses 2 for products and 128 for
// currencies.
class ItemConsumableKind : public StringFlags {
public:
  using StringFlags::StringFlags;

  static constexpr ItemConsumableKind Crop() { return ItemConsumableKind(1); }
  static constexpr ItemConsumableKind AnyTool() { return ItemConsumableKind(4 | 8 | 2048 | 8192); }
  static constexpr ItemConsumableKind ExpeditionItem() { return ItemConsumableKind(16); }
  static constexpr ItemConsumableKind Ore() { return ItemConsumableKind(32); }
  static constexpr ItemConsumableKind Booster() { return ItemConsumableKind(64); }
};

// Anything that can be shown in a list of goods.
class IItemConfig : public virtual IConfig {
public:
  virtual const Ref<Sprite>& Icon() const = 0;
  virtual StorageKind GetStorageKind() const = 0;
  virtual ItemConsumableKind GetItemConsumableKind() const = 0;
};

// Anything that the player has a count of.
class IConsumableConfig : public virtual IConfig {
public:
  virtual ItemConsumableKind GetItemConsumableKind() const = 0;
  virtual bool AddToServerOfferRequest() const = 0;

  // What analytics is told of a change of its count, before the change is filled in; empty but for an item.
  virtual Task<ItemsSetContainer> LoadItemsEventDataContainer() const;
};

}  // namespace Tidewell
