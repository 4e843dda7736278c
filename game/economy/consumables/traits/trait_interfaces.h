#pragma once

#include <functional>

#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class IItemConsumableAttachment;
class IOrder;

// On a consumable: whether it is given up when its location closes. Without the trait it is.
class IAvailableForDropOnMapCloseTrait : public virtual ITrait {
public:
  virtual bool IsAvailable() const = 0;
};

// On an item's config: what it yields besides the attachments of its state.
class IConsumablesAttachmentTrait : public virtual ITrait {
public:
  virtual std::vector<Ref<IItemConsumableAttachment>> Attachments() const = 0;
};

// On a location's config: how the goods left at its close become tokens, and who says so.
class ILocationRewardTrait : public virtual ITrait {
public:
  virtual const std::string& MessageTextKey() const = 0;
  virtual float TokensCostPerDrop() const = 0;  // Goods for one token.
  virtual const AssetReference& NpcIcon() const = 0;
};

// On an item's config: whether the quest lens may point at its items now. Without the trait it may.
class IAvailableForLensTrait : public virtual ITrait {
public:
  virtual bool IsAvailable() const = 0;
  // Replaces the test that a live state has installed.
  virtual void Initialize(std::function<bool()> predicate) = 0;
  virtual void Release() = 0;
};

// On a customer: a temporary good that its orders pay while an event runs, and that is never stored with them.
class ITemporaryItemsTrait : public virtual ITrait {
public:
  // Adds the good for so many coins of reward, or takes it out again when the event is over.
  virtual void ImplementTraitToOrder(const Ref<IOrder>& order, int coinsReward) = 0;
};

// On a customer: a temporary good that its chain gift brings while an event runs.
class ITemporaryChainRewardTrait : public virtual ITrait {
public:
  // Null when no such event runs.
  virtual Ref<IItemConsumableAttachment> TryGetTemporaryReward() const = 0;
};

}  // namespace Tidewell
