/*
 * Holds content that pairs a consumable with the uid of the location it goes to, as a list of
 * plain records inside one config.
 */
#pragma once

#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

class ConsumableToLocation {
public:
  const Ref<ItemConsumableConfig>& Consumable() const { return _consumableConfig; }
  const std::string& LocationUid() const { return _locationUid; }

  // The record is not stored as a checked one; its problems come out through the `Validate` of the
  // config that holds it.
  std::vector<std::string> Validate() const;

private:
  Ref<ItemConsumableConfig> _consumableConfig;
  std::string _locationUid;

  STORED_RECORD(_consumableConfig, _locationUid);
};

// The consumables that go to one location, wherever the player buys them.
class ConsumablesToLocationConfig final : public BaseConfig {
public:
  const std::vector<ConsumableToLocation>& ConsumablesToLocation() const { return _consumablesToLocation; }

  // An empty list has no problems.
  std::vector<std::string> Validate() const;

private:
  std::vector<ConsumableToLocation> _consumablesToLocation;

  STORED(ConsumablesToLocationConfig, BaseConfig, _consumablesToLocation);
};

}  // namespace Tidewell
