#pragma once

#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/location_items/configs/state_values.h"

namespace Tidewell {

// An attachment that stands for several. A clone always takes part.
class BaseAttachmentPack : public BaseAttachment, public IAttachmentContainer, public ICloneableAttachment {
public:
  Ref<BaseAttachment> Clone() const final;
};

// All of one of its buckets, drawn once.
class ItemConsumablesAttachmentPack final : public BaseAttachmentPack {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

private:
  std::vector<Ref<BaseAttachment>> Draw() const;

  std::vector<RateConsumablesPair> _rateConsumablesPairs;
  std::optional<std::vector<Ref<BaseAttachment>>> _cachedAttachments;

  STORED(ItemConsumablesAttachmentPack, BaseAttachment, _rateConsumablesPairs);
};

// One attachment out of one of its weighted entries, multiplied by chance; drawn anew every time.
class RandomItemConsumableAttachmentPack final : public BaseAttachmentPack {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  std::vector<std::string> Validate() const;

private:
  struct RandomConsumableAttachment {
    std::vector<Ref<ItemConsumableAttachment>> _attachments;
    float _rate = 0;
    int _minimumCount = 0;
    int _maximumCount = 0;  // Never reached, unless it is the minimum.

    STORED_RECORD(_attachments, _rate, _minimumCount, _maximumCount);
  };

  std::vector<RandomConsumableAttachment> _randomConsumableAttachments;

  STORED(RandomItemConsumableAttachmentPack, BaseAttachment, _randomConsumableAttachments);
};

// Those of its entries of which the player has least.
class RandomSmartAttachmentsPack final : public BaseAttachmentPack {
public:
  struct Item {
    Ref<ItemConsumableConfig> _consumableConfig;
    int _count = 1;

    STORED_RECORD(_consumableConfig, _count);
  };

  RandomSmartAttachmentsPack() = default;
  RandomSmartAttachmentsPack(std::vector<Item> items, float probability, int packsQuantity);

  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  std::vector<std::string> Validate() const;

private:
  int _packsQuantity = 1;
  std::vector<Item> _attachments;

  STORED(RandomSmartAttachmentsPack, BaseAttachment, _packsQuantity, _attachments);
};

}  // namespace Tidewell
