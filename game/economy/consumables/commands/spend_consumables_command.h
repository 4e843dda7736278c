#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_change_reason.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// How everything is paid for. When something is lacking it leads the player through buying it. It ends as cancelled,
// with nothing taken, when the player refuses; `WasCancelled(command.Execute())` tells the two apart.
struct SpendConsumablesCommand {
  Task<> Execute(this SpendConsumablesCommand self);

  // The price: a list, such as a contract's costs, or so many of one uid.
  std::vector<ConsumableInfo> Consumables;
  std::string ConsumableUid;
  int ConsumableCount = 0;

  std::string SpendReason;  // Required when a currency is spent.
  std::string SpendObjectName;
  ConsumableChangeReason ChangeReason;

  bool DisablePopup = false;  // What is lacking is bought without asking.
  bool DisableBuyMissings = false;
  bool BreakAfterBankPurchase = false;               // After a shortage, a price in diamonds is not paid.
  bool BreakAfterMissingConsumablePurchase = false;  // Only buys what is lacking, and takes nothing.
  bool LastCropVerification = false;                 // Asks before the last of a crop is used up.
  bool ShowLens = false;                             // Kept for the caller; the payment itself does not read it.

  // Where the lens starts to look for a source of what is lacking.
  std::optional<Vector2Int> AxialPosition;

  // These are offered in the tool popup instead.
  std::vector<Ref<ItemConsumableConfig>> ToolConsumableConfigs;

  // Asked just before the price is taken, when the player may have been asked or sent to buy: false ends the command
  // as cancelled, with nothing taken. For a purchase whose object can be gone by then.
  std::function<bool()> StillWanted;
};

}  // namespace Tidewell
