/*
 * Adds one insect to an item, stores the model and then announces the new count.
 */
#include "game/economy/insects/house/add_insect_command.h"

#include "game/economy/insects/insect_messages.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// Takes itself by value, so the coroutine keeps its own copy of the item across the wait.
Task<> AddInsectCommand::Execute(this AddInsectCommand self) {
  const auto model = self.Item->Model();
  model->SetInsects(model->Insects() + 1);
  co_await StoreLocationItemModel(model);
  Message::Insect::Bought::Publish(model->ItemId(), model->Insects());
}

}  // namespace Tidewell
