#pragma once

#include "base/async/task.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// One consumable whose purchase is discounted, for the testers' list.
struct BeginnerDiscountConsumableItemModel final : BaseUiElementModel {
  int Index = 0;
  std::string Uid;
  int RealDiamondsPrice = 0;
  int DiscountDiamondsPrice = 0;
  float Discount = 0;
};

struct BeginnerDiscountPopupModel final : BaseUiElementModel {
  std::vector<Ref<BeginnerDiscountConsumableItemModel>> ConsumableItemModels;
};

// Lists, for testers, the consumables that a newcomer buys for less now, with the price of one unit before and after.
// It changes nothing, and reads the discounts anew at every use.
struct BeginnerDiscountCheatCommand {
  Task<> Execute(this BeginnerDiscountCheatCommand self);
};

}  // namespace Tidewell
