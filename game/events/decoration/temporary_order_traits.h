#pragma once

#include "game/economy/consumables/traits/trait_interfaces.h"

namespace Tidewell {

class DecorationEventBalance;
class ItemConsumableConfig;

// On a customer: while a decoration event runs, its orders also pay the event's tokens, about one for every so many
// coins of the order's reward at the player's level. The tokens are never stored with the order, so they come and go
// with the event.
class TemporaryItemsTrait final : public ITemporaryItemsTrait {
public:
  void ImplementTraitToOrder(const Ref<IOrder>& order, int coinsReward) override;

private:
  Ref<DecorationEventBalance> _balanceConfig;
  Ref<ItemConsumableConfig> _config;

  STORED(TemporaryItemsTrait, Object, _balanceConfig, _config);
};

// On a customer: while a decoration event runs, its chain gift also brings so many of the event's tokens.
class TemporaryChainRewardTrait final : public ITemporaryChainRewardTrait {
public:
  Ref<IItemConsumableAttachment> TryGetTemporaryReward() const override;

  std::vector<std::string> Validate() const;

private:
  Ref<ItemConsumableConfig> _itemConfig;
  int _chainRewardCount = 0;

  STORED(TemporaryChainRewardTrait, Object, _itemConfig, _chainRewardCount);
};

// Whether a decoration event's location is among the event locations that run now.
bool IsDecorationEventRunning();

}  // namespace Tidewell
