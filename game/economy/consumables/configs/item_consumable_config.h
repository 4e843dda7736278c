#pragma once

#include "game/economy/consumables/configs/item_config.h"

namespace Tidewell {

// One kind of thing that the player has a count of. Its address is "Consumables/" and its uid.
class ConsumableConfig : public BaseConfig, public virtual IConsumableConfig {
public:
  ItemConsumableKind GetItemConsumableKind() const override { return _itemConsumableKind; }
  bool AddToServerOfferRequest() const final { return _addToServerOfferRequest; }

private:
  bool _addToServerOfferRequest = false;
  ItemConsumableKind _itemConsumableKind;

  STORED(ConsumableConfig, BaseConfig, _addToServerOfferRequest, _itemConsumableKind);
};

// A consumable that is shown, stored and traded.
class ItemConsumableConfig : public ConsumableConfig, public virtual IItemConfig {
public:
  ItemConsumableKind GetItemConsumableKind() const final { return ConsumableConfig::GetItemConsumableKind(); }
  StorageKind GetStorageKind() const final { return _storageKind; }
  const Ref<Sprite>& Icon() const final { return _icon; }

private:
  StorageKind _storageKind;
  Ref<Sprite> _icon;

  STORED(ItemConsumableConfig, ConsumableConfig, _storageKind, _icon);
};

}  // namespace Tidewell
