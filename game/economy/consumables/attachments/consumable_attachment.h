/*
 * Declares two attachments that pair a config with a fixed count, one for any consumable and one
 * for goods, and helpers that work on lists of them. The getters hand back what was constructed or
 * loaded, with no rolling. The goods type exposes its one config through both a narrow and a
 * general getter, so callers of either interface see the same object.
 */
#pragma once

#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"

namespace Tidewell {

// A fixed amount of any consumable.
class ConsumableAttachment final : public BaseAttachment, public virtual IConsumableAttachment {
public:
  // Leaves the config null, which Validate reports until a config is filled in.
  ConsumableAttachment() = default;
  ConsumableAttachment(Ref<ConsumableConfig> config, int count) : _consumableConfig(std::move(config)), _count(count) {}

  Ref<IConsumableConfig> GetConsumableConfig() const override { return _consumableConfig; }
  int Count() const override { return _count; }

  std::vector<std::string> Validate() const;

private:
  // Kept as the concrete type, while the getter returns it as the interface.
  Ref<ConsumableConfig> _consumableConfig;
  int _count = 1;

  STORED(ConsumableAttachment, BaseAttachment, _consumableConfig, _count);
};

// A fixed amount of goods.
class ItemConsumableAttachment final : public BaseAttachment, public virtual IItemConsumableAttachment {
public:
  ItemConsumableAttachment() = default;
  // Leaving out the probability gives 1.
  ItemConsumableAttachment(Ref<ItemConsumableConfig> config, int count, float probability = 1);

  Ref<ItemConsumableConfig> GetItemConsumableConfig() const override { return _consumableConfig; }
  Ref<IConsumableConfig> GetConsumableConfig() const override { return _consumableConfig; }
  int Count() const override { return _count; }

  std::vector<std::string> Validate() const;

private:
  Ref<ItemConsumableConfig> _consumableConfig;
  int _count = 1;

  STORED(ItemConsumableAttachment, BaseAttachment, _consumableConfig, _count);
};

namespace AttachmentExtension {

Ref<ItemAttachment> ToItemAttachment(const IItemConsumableAttachment& attachment);
std::vector<Ref<IItemAttachment>> ToItemAttachments(const std::vector<Ref<IItemConsumableAttachment>>& attachments);
// Compares by uid, not by object.
bool Contains(const std::vector<Ref<BaseAttachment>>& attachments, const IConsumableConfig& consumable);

}  // namespace AttachmentExtension

}  // namespace Tidewell
