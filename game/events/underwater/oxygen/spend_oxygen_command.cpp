#include "game/events/underwater/oxygen/spend_oxygen_command.h"

#include <algorithm>

#include "game/battle_pass/battle_pass_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

Task<> SpendOxygenCommand::Execute(this SpendOxygenCommand self) {
  const auto config = Global::Config::Consumable::GetOxygenConfig();
  const uint32_t cost = GetResource(*self.Item->Model());
  const int held = std::max(0, ConsumableUtility::GetConsumableCount(config->Uid()));
  const int paid = static_cast<int>(std::min<int64_t>(cost, held));
  const uint32_t unpaid = cost - static_cast<uint32_t>(paid);

  co_await SetConsumablesCommand{.Consumables = {{config, held - paid}},
                                 .SourceActionName = "location_item",
                                 .SourceObjectName = self.Item->Model()->Uid()}
      .Execute();
  // What was spent, not what was asked: a tap with no oxygen spends nothing.
  if (paid > 0) Message::BattlePass::Task::ResourcesChanged::Publish({.Consumables = {{config, -paid}}});
  if (unpaid == 0) co_return;

  Message::Location::OutOfEnergy::Publish();
  if (self.View) co_await ShowFlyingTextCommand(self.View, "location.not_enough_oxygen").Execute();
  co_await UpdateLocationItemResourceCommand{self.Item, ToStoredResource(unpaid)}.Execute();
  // The work waits for another tap, bought or not.
  co_await BuyBankConsumableCommand{config}.Execute();
  throw CancelledError();
}

Task<bool> TryBuyOxygenCommand::Execute(this TryBuyOxygenCommand self) {
  const auto config = Global::Config::Consumable::GetOxygenConfig();
  const auto need = [&] {
    const int64_t lacking =
        int64_t(GetResource(*self.Item->Model())) - ConsumableUtility::GetConsumableCount(config->Uid());
    return std::max<int64_t>(0, lacking);
  };
  if (need() == 0) co_return true;
  Message::Location::OutOfEnergy::Publish();
  // The bank comes back while oxygen is still missing; closing it without buying ends the offer.
  try {
    while (need() > 0) co_await BuyBankConsumableCommand{config}.Execute();
  } catch (const CancelledError&) {
  } catch (const std::exception& failure) {
    Log::Warning(std::string("[TryBuyOxygenCommand] ") + failure.what());
  }
  co_return need() == 0;
}

}  // namespace Tidewell
