#pragma once

#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// A slot of the market while the game runs: its price, its goods and whether the player has taken them.
class MarketSlot final : public virtual Object {
public:
  MarketSlot(ConsumableInfo price, ConsumableInfo goods, bool isBought)
      : _price(std::move(price)), _goods(std::move(goods)), _isBought(isBought) {}

  const ConsumableInfo& Price() const { return _price; }
  const ConsumableInfo& Goods() const { return _goods; }  // Empty for the cell that sells another slot.
  bool IsBought() const { return _isBought; }
  void SetBought() { _isBought = true; }

private:
  ConsumableInfo _price;
  ConsumableInfo _goods;
  bool _isBought = false;
};

}  // namespace Tidewell
