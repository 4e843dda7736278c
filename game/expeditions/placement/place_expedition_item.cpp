/*
 * Turns a held consumable into an item placed on the map, or offers a purchase when none is free
 * to use. The command counts what the player has, and the factory then picks a controller by the
 * item's uid. The dynamite controller differs from the common one only in its starting position,
 * which it looks up in the running tutorial quest before handing over to the base placing.
 */
#include "game/expeditions/placement/place_expedition_item.h"

#include "base/async/scope_guard.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/expeditions/items/lit_dynamite_ledger.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/actions/show_pointer_action.h"
#include "game/narrative/conditional_actions/conditional_action.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"

namespace Tidewell {

PlaceExpeditionLocationItemCommand::PlaceExpeditionLocationItemCommand(Ref<BaseLocationItemConfig> locationItemConfig,
                                                                       Ref<ItemConsumableConfig> itemConsumableConfig,
                                                                       std::string analyticReason,
                                                                       std::vector<std::string> uiMarks)
    : _locationItemConfig(std::move(locationItemConfig)),
      _itemConsumableConfig(std::move(itemConsumableConfig)),
      _analyticReason(std::move(analyticReason)),
      _uiMarks(std::move(uiMarks)) {}

// The command is taken by value, so the coroutine owns its copy and a temporary command may be
// executed without outliving the call.
Task<> PlaceExpeditionLocationItemCommand::Execute(this PlaceExpeditionLocationItemCommand self) {
  const std::string& uid = self._itemConsumableConfig->Uid();
  // Sticks already lit count as spent even while they are still in the player's stock. Three held
  // with two owed leaves 1 and places; two held with two owed leaves 0 and goes to the bank.
  if (ConsumableUtility::GetConsumableCount(uid) - LitDynamiteLedger::Owed(uid) > 0) co_return co_await self.Place();
  // A bank closed without a purchase is no failure of the placing; a bank that cannot open is, for the caller to hear.
  try {
    co_await BuyBankConsumableCommand{self._itemConsumableConfig}.Execute();
  } catch (const CancelledError&) {
  }
}

Task<> PlaceExpeditionLocationItemCommand::Place(this PlaceExpeditionLocationItemCommand self) {
  const Ref<PlaceLocationItemController> controller =
      PlaceItemControllerFactory::CreateController(self._locationItemConfig, self._uiMarks);
  // Set up before the wait, so the controller is disposed of however the placing ends: finished,
  // cancelled or thrown out of. The guard holds its own reference to it.
  const ScopeGuard dispose([controller] { controller->TryDispose(); });
  // The outcome is not passed on: the callback is empty and the task's result is dropped.
  co_await controller->Place([](bool) {}, self._itemConsumableConfig, self._analyticReason).WithToken(self.Token);
}

// A null config gets the common controller, since the uid is compared only when there is a config.
Ref<PlaceLocationItemController> PlaceItemControllerFactory::CreateController(const Ref<BaseLocationItemConfig>& config,
                                                                              std::vector<std::string> uiMarks) {
  if (config && config->Uid() == DYNAMITE_LOCATION_ITEM_CONFIG_UID)
    return New<PlaceDynamiteItemController>(config, std::move(uiMarks));
  return New<PlaceLocationItemController>(config, std::move(uiMarks));
}

// Follows the lesson from quest to sub-quest to its start actions, down to the pointer with the
// expected alias. A missing link at any step gives no cell, and the placing then starts where the
// base would start it.
std::optional<Vector2Int> PlaceDynamiteItemController::TutorialCell() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!quests) return std::nullopt;
  Ref<IQuest> tutorial;
  // Either variant of the lesson will do, and the first one found running is taken.
  for (const auto& quest : quests->Quests())
    if (quest->CurrentState() == QuestState::Started &&
        (quest->Uid() == DYNAMITE_TUTORIAL_2 || quest->Uid() == DYNAMITE_TUTORIAL_2_GS)) {
      tutorial = quest;
      break;
    }
  const auto subQuest = tutorial ? tutorial->TryGetSubQuest(DYNAMITE_TUTORIAL_2_SUB_QUEST_UID) : nullptr;
  if (!subQuest) return std::nullopt;
  for (const auto& action : subQuest->StartActions()) {
    const auto conditional = As<ConditionalAction>(action);
    if (!conditional) continue;
    for (const auto& positive : conditional->PositiveActions()) {
      const auto pointer = As<ShowPointerAction>(positive);
      // The cast also accepts types derived from the pointer action, so the type name is compared
      // to let through that exact type alone.
      if (pointer && pointer->TypeName() == TypeNameOf<ShowPointerAction>() &&
          pointer->ElementAlias() == DYNAMITE_TUTORIAL_ACTION_NAME)
        return pointer->AxialPosition();
    }
    return std::nullopt;  // Only the first conditional action is looked at.
  }
  return std::nullopt;
}

Task<bool> PlaceDynamiteItemController::Place(OnCompleteCallback onComplete,
                                              Ref<ItemConsumableConfig> itemConsumableConfig,
                                              std::string analyticReason) {
  // Under fog the lesson's cell would start the stick out of sight: it starts at the middle of the view then.
  if (const auto cell = TutorialCell(); cell && LocationGrid()) {
    const Vector3 lesson = LocationGrid()->GetWorldPosition(*cell);
    if (WorldPositionIsValid(lesson)) SetWorldPosition(lesson);
  }
  // This override is no coroutine: the start position is set as soon as it is called, before the
  // base's task is handed to the caller.
  return PlaceLocationItemController::Place(std::move(onComplete), std::move(itemConsumableConfig),
                                            std::move(analyticReason));
}

}  // namespace Tidewell
