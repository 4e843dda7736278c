/*
 * Takes the popup's reference from the Olympia config and the token from the location's config,
 * shows a popup that gives one token, and ends when the popup's pick-up source completes.
 */
#include "game/events/locations/ui/show_event_location_token_popup_command.h"

#include "base/async/task_source.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/events/olympia/olympia_configs.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {

// Takes the command by value, so the coroutine keeps its own copy after a temporary command is
// gone.
Task<> ShowEventLocationTokenPopupCommand::Execute(this ShowEventLocationTokenPopupCommand self) {
  const Ref<IOlympiaConfig> olympia = co_await TryLoadAssetCommand<IOlympiaConfig>().Execute();
  if (!olympia) throw std::runtime_error("ShowEventLocationTokenPopupCommand: there is no IOlympiaConfig");
  TaskSource<> pickedUp;
  const Ref<ItemConsumableConfig> token = co_await LoadAssetCommand<ItemConsumableConfig>(
                                              self._locationConfig->LocationTokenReference(), ErrorHandlingLevel::Low)
                                              .Execute();
  auto model = New<GiveRewardPopupModel>();
  model->Attachment = New<ItemAttachment>(token, 1);
  model->PickUpCompletionSource = pickedUp;
  co_await ShowElementCommand(model, false, olympia->TokenInfoPopupReference()).Execute();
  // The end of the show command does not stand for the pick-up; the source handed to the model
  // tells of that.
  co_await pickedUp.GetTask();
}

}  // namespace Tidewell
