#pragma once

#include <optional>

#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// A chance to get one of several things.
class DropOptionRandom : public virtual Object {
public:
  float Probability() const { return _probability; }
  const std::vector<ConsumableInfo>& Items() const { return _items; }

  // One of the items, when the chance comes up.
  std::optional<ConsumableInfo> GetRandomConsumable() const;
  // All of the items, when the chance comes up.
  std::optional<std::vector<ConsumableInfo>> GetRandomConsumables() const;

private:
  float _probability = 0;
  std::vector<ConsumableInfo> _items;

  STORED(DropOptionRandom, Object, _probability, _items);
};

class SmartDropOptionRandom final : public DropOptionRandom {
public:
  int PacksQuantity() const { return _packsQuantity; }

private:
  int _packsQuantity = 0;

  STORED(SmartDropOptionRandom, DropOptionRandom, _packsQuantity);
};

}  // namespace Tidewell
