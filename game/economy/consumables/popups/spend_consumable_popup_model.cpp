/*
 * Prices only the shortage: a good with 10 required and 4 held enters the diamond price as 6.
 */
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"

#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {

int SpendConsumablePopupModel::GetDiamondPrice() const {
  std::vector<ConsumableInfo> lacking;
  for (const MissingConsumable& lack : ConsumableUtility::GetMissingConsumables(Consumables))
    lacking.push_back({lack.Config, lack.Missing});
  return ConsumableUtility::GetDiamondPriceWithInflation(lacking);
}

}  // namespace Tidewell
