#pragma once

#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class DropOptionRandom;
class SmartDropOptionRandom;

// One chain gift: a draw of each of its options.
class GiftByIdConfig final : public virtual Object {
public:
  const std::string& Uid() const { return _uid; }
  // Each option's draw, the plain ones first, leaving out those that yield nothing.
  std::vector<ConsumableInfo> GetRandomConsumables() const;

private:
  std::string _uid;
  std::vector<Ref<DropOptionRandom>> _dropOptionsRandom;
  std::vector<Ref<SmartDropOptionRandom>> _smartDropOptionsRandom;

  STORED(GiftByIdConfig, Object, _uid, _dropOptionsRandom, _smartDropOptionsRandom);
};

struct OrdersGiftLevelsConfig {
  int Level() const { return _level; }

  int _level = 0;
  std::vector<Ref<GiftByIdConfig>> _giftByIdConfigs;  // The chain gift takes the first.

  STORED_RECORD(_level, _giftByIdConfigs);
};

// The chain gifts of a giver by the player's level.
class OrdersGiftConfig final : public BaseConfig {
public:
  const OrdersGiftLevelsConfig* GetOrdersGiftByLevel(int level) const;

  // Entries in ascending level.
  std::vector<std::string> Validate() const;

private:
  std::vector<std::string> _owners;
  std::vector<OrdersGiftLevelsConfig> _giftByIdConfigs;  // In ascending level.

  STORED(OrdersGiftConfig, BaseConfig, _owners, _giftByIdConfigs);
};

}  // namespace Tidewell
