#pragma once

#include "game/core/configs/base_config.h"
#include "game/economy/storage/storage_kind.h"

namespace Tidewell {

class Sprite;

// What sorts of thing a consumable is; the content gives the flags their meanings.
class ItemConsumableKind : public StringFlags {
public:
  using StringFlags::StringFlags;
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
};

}  // namespace Tidewell
