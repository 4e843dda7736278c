#pragma once

#include "base/events/bind.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The price of a stretch of land against what the player holds, with a button that buys it.
class RegionUnlockPopupModel final : public BaseUiElementModel {
public:
  std::string HeaderLocalizationKey;
  ConsumableInfo RegionUnlockCostInfo;
  std::function<int()> GetCurrentCurrencyCount;  // Asked at every show.
  Action TryUnlockRegion;
};

}  // namespace Tidewell
