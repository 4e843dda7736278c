/*
 * Both commands only fill in a general item command with the oxygen config and hand back its task.
 * Either way a shortage is published as `OutOfEnergy`, so listeners to that message hear of oxygen
 * too.
 */
#include "game/events/underwater/oxygen/spend_oxygen_command.h"

#include "game/core/global/global.h"
#include "game/economy/consumables/commands/spend_on_item_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_messages.h"

namespace Tidewell {

// `self` is taken by value, so the moves empty this call's copy and a named command keeps its item
// and view.
Task<> SpendOxygenCommand::Execute(this SpendOxygenCommand self) {
  return SpendOnItemCommand{.Consumable = Global::Config::Consumable::GetOxygenConfig(),
                            .Item = std::move(self.Item),
                            .View = std::move(self.View),
                            .ShortageTextKey = "location.not_enough_oxygen",
                            .AnnounceShortage = [](int) { Message::Location::OutOfEnergy::Publish(); }}
      .Execute();
}

// The result is passed on unchanged from `BuyForItemCommand`. There is no view to hand over here.
Task<bool> TryBuyOxygenCommand::Execute(this TryBuyOxygenCommand self) {
  return BuyForItemCommand{.Consumable = Global::Config::Consumable::GetOxygenConfig(),
                           .Item = std::move(self.Item),
                           .AnnounceShortage = [] { Message::Location::OutOfEnergy::Publish(); },
                           .LogTag = "[TryBuyOxygenCommand]"}
      .Execute();
}

}  // namespace Tidewell
