/*
 * Both commands pass their item on to a general consumable command with the energy config filled
 * in. What is added here is the text and the announcement of a shortage, and a log tag for the
 * purchase.
 */
#include "game/economy/energy/spend_energy_command.h"

#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/commands/spend_on_item_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_messages.h"

namespace Tidewell {

// `self` is taken by value, so its item and view can be moved on without touching the caller's
// command.
Task<> SpendEnergyCommand::Execute(this SpendEnergyCommand self) {
  return SpendOnItemCommand{.Consumable = Global::Config::Consumable::GetEnergyConfig(),
                            .Item = std::move(self.Item),
                            .View = std::move(self.View),
                            .ShortageTextKey = "location.not_enough_energy",
                            .AnnounceShortage =
                                [](int paid) {
                                  // `paid` picks exactly one message: 3 publishes the event, 0
                                  // publishes OutOfEnergy.
                                  if (paid > 0)
                                    Message::Other::Event::Publish("ALL_ENERGY_SPENT");
                                  else
                                    Message::Location::OutOfEnergy::Publish();
                                }}
      .Execute();
}

// The result is that of BuyForItemCommand, unchanged.
Task<bool> TryBuyEnergyCommand::Execute(this TryBuyEnergyCommand self) {
  return BuyForItemCommand{.Consumable = Global::Config::Consumable::GetEnergyConfig(),
                           .Item = std::move(self.Item),
                           .LogTag = "[TryBuyEnergyCommand]"}
      .Execute();
}

}  // namespace Tidewell
