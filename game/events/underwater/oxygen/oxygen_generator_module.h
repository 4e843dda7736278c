#pragma once

#include "game/economy/energy/consumable_generator_module.h"

namespace Tidewell {

// Refills the underwater event's oxygen, one unit a period up to the maximum, also for the time the game was away.
// Its last update is kept in the player's state.
class OxygenGeneratorModule final : public BaseConsumableGeneratorModule {
public:
  OxygenGeneratorModule(ConsumableGeneratorData data, DateTime startTime)
      : BaseConsumableGeneratorModule(std::move(data), startTime) {}

protected:
  DateTime GetLastUpdateTime() const override;
  void SetLastUpdateTime(DateTime time) override;
};

}  // namespace Tidewell
