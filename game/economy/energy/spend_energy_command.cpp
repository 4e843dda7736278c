#include "game/economy/energy/spend_energy_command.h"

#include "game/battle_pass/battle_pass_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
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

Task<> SpendEnergyCommand::Execute(this SpendEnergyCommand self) {
  const auto config = Global::Config::Consumable::GetEnergyConfig();
  const uint32_t cost = GetResource(*self.Item->Model());
  const int held = std::max(0, ConsumableUtility::GetConsumableCount(config->Uid()));
  const int paid = static_cast<int>(std::min<int64_t>(cost, held));
  const uint32_t unpaid = cost - static_cast<uint32_t>(paid);

  co_await SetConsumablesCommand{.Consumables = {{config, held - paid}},
                                 .SourceActionName = "location_item",
                                 .SourceObjectName = self.Item->Model()->Uid()}
      .Execute();
  if (unpaid == 0) {
    Message::BattlePass::Task::ResourcesChanged::Publish({.Consumables = {{config, -paid}}});
    co_return;
  }

  if (paid > 0) co_await UpdateLocationItemResourceCommand{self.Item, ToStoredResource(unpaid)}.Execute();
  if (self.View) co_await ShowFlyingTextCommand(self.View, "location.not_enough_energy").Execute();
  if (paid > 0)
    Message::Other::Event::Publish("ALL_ENERGY_SPENT");
  else
    Message::Location::OutOfEnergy::Publish();
  // The work waits for another tap, bought or not.
  co_await BuyBankConsumableCommand{config}.Execute();
  throw CancelledError();
}

Task<bool> TryBuyEnergyCommand::Execute(this TryBuyEnergyCommand self) {
  const auto config = Global::Config::Consumable::GetEnergyConfig();
  const auto need = [&] {
    const int64_t lacking =
        int64_t(GetResource(*self.Item->Model())) - ConsumableUtility::GetConsumableCount(config->Uid());
    return std::max<int64_t>(0, lacking);
  };
  try {
    while (need() > 0) co_await BuyBankConsumableCommand{config}.Execute();
  } catch (const std::exception&) {
    // The bank was closed, or there is none: what the player has now decides.
  }
  co_return need() == 0;
}

}  // namespace Tidewell
