/*
 * Puts an item in the player's hand, lets him drag it, and settles where it ends up. A stored copy
 * leaves storage once it is placed and otherwise stays there; a gift is placed as new or may go
 * into storage. A flag in an engine module, shared by all these commands, admits one at a time.
 */
#include "game/commerce/shop/placing/get_stored_item_in_hand_command.h"

#include "base/async/scope_guard.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/move_location_item_controller.h"
#include "game/location_items/placement/place_commands.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

namespace {

struct ItemInHand final : EngineModule {
  bool IsHeld = false;
};

// A negative change takes from storage. The uid is wrapped in a temporary config, so the item's
// own config is not needed.
Task<> ChangeStoredCount(const std::string& uid, int change) {
  return AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(uid), change}}}.Execute();
}

}  // namespace

// Takes the command by value, so the coroutine keeps its fields across the awaits even if the
// caller's object is gone.
Task<> GetStoredItemInHandCommand::Execute(this GetStoredItemInHandCommand self) {
  // Tests and sets the flag in one step. A refused command returns before the guard exists, so it
  // cannot clear the flag of the one that holds the item.
  if (std::exchange(Engine::Module<ItemInHand>().IsHeld, true)) co_return;
  const ScopeGuard letGo([] { Engine::Module<ItemInHand>().IsHeld = false; });

  const bool isStored = ConsumableUtility::GetConsumableCount(self.ItemUid) > 0;
  if (!isStored && !self.ForceGive)
    co_return Log::Error("GetStoredItemInHandCommand Not found any stored items of type " + self.ItemUid + "!");
  const auto [isKnown, config] =
      co_await TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(self.ItemUid).Execute();
  if (!config)
    co_return Log::Error("GetStoredItemInHandCommand Not found location item config by uid: " + self.ItemUid);

  const auto controller = New<MoveLocationItemController>(MoveLocationItemControllerModel{config});
  // Covers every way out, and keeps the controller until its position has been read for the
  // placing.
  const ScopeGuard done([&] { controller->TryDispose(); });
  if (co_await controller->StartDrag().WithToken(Session::Token())) {
    // A gift is a new item; a copy out of storage is the one that was put away.
    const std::string state = self.ForceGive ? "" : config->StoredCopyStateId();
    co_await PlaceLocationItemCommand{self.Context, config, nullptr, controller->AxialPosition(), false, state}
        .Execute();
    // Only after the placing has finished, so a placing that throws leaves the stored count as it
    // was.
    if (!self.ForceGive) co_await ChangeStoredCount(self.ItemUid, -1);
  } else if (!isStored) {
    // Only a gift gets here, since a command with neither a stored copy nor ForceGive has returned
    // above. The count goes up before the message, so listeners find the item in storage.
    co_await ChangeStoredCount(self.ItemUid, 1);
    Message::LocationItem::Given::Publish(self.ItemUid);
  }
}

}  // namespace Tidewell
