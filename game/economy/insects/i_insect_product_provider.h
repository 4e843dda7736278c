#pragma once

#include <string>

#include "game/core/providers/i_provider.h"

namespace Tidewell {

class Contract;
class StepContractConfig;

// Books what the insects of the location bring home, also for the time that the game was closed.
class IInsectProductProvider : public LogicProviderInterface<IInsectProductProvider> {
public:
  // Fills a house at once, for a booster or diamonds. It does not wait for the payment, and writes nothing without it.
  virtual Task<> SpeedUpContract(uint32_t houseId, Ref<StepContractConfig> config, std::string speedupBoosterUid) = 0;
  virtual int GetSpeedUpCost(const Contract& contract, const StepContractConfig& config) const = 0;
};

// How much a house holds. A completed contract is a full house, though completing it may have cleared its counter.
int64_t StockOfHouse(const Contract& contract, const StepContractConfig& config);

}  // namespace Tidewell
