#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/object/enum.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

enum class BeginnerDiscountType {
  ConsumablesPurchase = 0,
  BattlePassTaskDifficulty = 1,
  RegattaTaskDifficulty = 2,
  NewMarketSlotPrice = 3
};
ENUM_NAMES(BeginnerDiscountType, ConsumablesPurchase, BattlePassTaskDifficulty, RegattaTaskDifficulty,
           NewMarketSlotPrice);

// The share of the diamond price that a new player pays, by consumable, for each kind of price. 0, a missing entry,
// or 1 and more leave the price as it is. Content decides who qualifies and when it is looked at again.
class IBeginnerDiscountProvider : public LogicProviderInterface<IBeginnerDiscountProvider> {
public:
  using Discounts = std::vector<std::pair<std::string, float>>;

  // The live table, in the order in which its entries came.
  virtual const Discounts& GetConsumablesByType(BeginnerDiscountType type) const = 0;
  virtual float GetConsumableDiscountByType(const std::string& consumableUid, BeginnerDiscountType type) const = 0;
  // The first factor set for a uid stays until the type is cleared.
  virtual void SetConsumableDiscountByType(const std::string& consumableUid, float discount,
                                           BeginnerDiscountType type) = 0;
  virtual void ClearConsumableDiscountByType(BeginnerDiscountType type) = 0;
};

// The discount for buying a consumable with diamonds now; none without the provider.
float GetConsumablesPurchaseDiscount(const std::string& consumableUid);

}  // namespace Tidewell
