/*
 * Covers the resource still left on a map item with a held consumable. `SpendOnItemCommand` takes
 * what is held and, if that falls short, stores the rest on the item before it opens the bank;
 * `BuyForItemCommand` takes nothing itself and only has the player buy until the count suffices.
 * Both work out the need from the item's model and the current count.
 */
#include "game/economy/consumables/commands/spend_on_item_command.h"

#include <algorithm>

#include "game/battle_pass/battle_pass_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

Task<> SpendOnItemCommand::Execute(this SpendOnItemCommand self) {
  const uint32_t cost = GetResource(*self.Item->Model());
  // A count below 0 is read as 0, so that `paid` is never negative and `unpaid` never exceeds the
  // cost.
  const int held = std::max(0, ConsumableUtility::GetConsumableCount(self.Consumable->Uid()));
  // Compared in 64 bits because the cost is unsigned; the result is at most `held`, so it fits an
  // int. With 30 left and 12 held, 12 is paid and 18 stays unpaid.
  const int paid = static_cast<int>(std::min<int64_t>(cost, held));
  const uint32_t unpaid = cost - static_cast<uint32_t>(paid);

  co_await SetConsumablesCommand{.Consumables = {{self.Consumable, held - paid}},
                                 .SourceActionName = "location_item",
                                 .SourceObjectName = self.Item->Model()->Uid()}
      .Execute();
  // What was spent, not what was asked: a tap with nothing held spends nothing.
  if (paid > 0) Message::BattlePass::Task::ResourcesChanged::Publish({.Consumables = {{self.Consumable, -paid}}});
  if (unpaid == 0) co_return;

  // The rest is stored before anything waits, so that what was paid is never paid again.
  if (paid > 0) co_await UpdateLocationItemResourceCommand{self.Item, ToStoredResource(unpaid)}.Execute();
  if (self.AnnounceShortage) self.AnnounceShortage(paid);
  if (self.View) co_await ShowFlyingTextCommand(self.View, self.ShortageTextKey).Execute();
  co_await BuyBankConsumableCommand{self.Consumable}.Execute();
  throw CancelledError();
}

Task<bool> BuyForItemCommand::Execute(this BuyForItemCommand self) {
  // Worked out anew at each call, as the count changes while the bank is open. The 64-bit
  // difference can go below 0 when more is held than needed, and is then read as 0.
  const auto need = [&] {
    const int64_t lacking =
        int64_t(GetResource(*self.Item->Model())) - ConsumableUtility::GetConsumableCount(self.Consumable->Uid());
    return std::max<int64_t>(0, lacking);
  };
  if (need() == 0) co_return true;
  if (self.AnnounceShortage) self.AnnounceShortage();
  try {
    while (need() > 0) co_await BuyBankConsumableCommand{self.Consumable}.Execute();
  } catch (const CancelledError&) {
  } catch (const std::exception& failure) {
    Log::Warning(self.LogTag + " " + failure.what());
  }
  // The count decides, not how the loop ended: after a cancelled or failed purchase the answer is
  // still true if the need is covered by now.
  co_return need() == 0;
}

}  // namespace Tidewell
