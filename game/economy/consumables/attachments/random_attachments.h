#pragma once

#include "base/time/time_span.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment.h"

namespace Tidewell {

// One consumable chosen by chance. Unless it is locked, a read chooses anew once the choice is half a second old.
class BaseRandomAttachment : public BaseAttachment, public virtual IItemRandomAttachment, public ICloneableAttachment {
public:
  Ref<ItemConsumableConfig> GetItemConsumableConfig() const final { return Current().ItemConsumableConfig; }
  Ref<IConsumableConfig> GetConsumableConfig() const final { return GetItemConsumableConfig(); }
  int Count() const final { return Current().Count; }

  void LockUpdate(bool isLocked) final { _locked = isLocked; }
  void Update() final { ChooseIfStale(); }
  Ref<BaseAttachment> Clone() const final;

protected:
  // Nothing leaves the choice as it was.
  virtual std::optional<ConsumableInfo> Draw() const = 0;

private:
  const ConsumableInfo& Current() const;
  void ChooseIfStale() const;

  mutable ConsumableInfo _last;
  mutable std::optional<TimeSpan> _lastTime;
  bool _locked = false;
};

// Any of its entries, in an amount between that entry's bounds.
class RandomItemConsumableAttachment final : public BaseRandomAttachment {
public:
  struct Item {
    Ref<ItemConsumableConfig> _consumableConfig;
    int _minCount = 1;
    int _maxCount = 1;

    STORED_RECORD(_consumableConfig, _minCount, _maxCount);
  };

  RandomItemConsumableAttachment() = default;
  RandomItemConsumableAttachment(std::vector<Item> items, float probability);

  std::vector<std::string> Validate() const;

private:
  std::optional<ConsumableInfo> Draw() const override;

  std::vector<Item> _items;

  STORED(RandomItemConsumableAttachment, BaseAttachment, _items);
};

// The first of its entries that wins its own roll.
class OrderedRandomItemConsumableAttachment final : public BaseRandomAttachment {
public:
  struct OrderedItem {
    Ref<ItemConsumableConfig> _consumableConfig;
    int _count = 1;
    float _probability = 1;

    STORED_RECORD(_consumableConfig, _count, _probability);
  };

  OrderedRandomItemConsumableAttachment() = default;
  OrderedRandomItemConsumableAttachment(std::vector<OrderedItem> items, float probability);

  std::vector<std::string> Validate() const;

private:
  std::optional<ConsumableInfo> Draw() const override;

  std::vector<OrderedItem> _items;

  STORED(OrderedRandomItemConsumableAttachment, BaseAttachment, _items);
};

}  // namespace Tidewell
