/*
 * Shows a confirmation dialog for the current event location's map and turns its two callbacks
 * into one awaited answer. The location service and its current config must be present before
 * Execute is called, since the config supplies both the uid of the module and the popup to show.
 */
#include "game/location/lifecycle/try_close_location_map_command.h"

#include "base/async/task_source.h"
#include "game/core/session/session.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

namespace Tidewell {

Task<bool> TryCloseLocationMapCommand::Execute(this TryCloseLocationMapCommand self) {
  const auto config = LocationUtility::Service()->GetCurrentLocationConfig();
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto module =
      provider ? EventLocationsExtensions::GetLocation<IEventLocationModule>(*provider, config->Uid()) : nullptr;
  if (!Alive(module)) co_return false;

  // Both callbacks capture a copy of this source, and whichever runs completes the task awaited at
  // the end.
  const TaskSource<bool> answer;
  const auto dialog = New<ConfirmDialogPopupModel>();
  dialog->MessageTextKey = self.DescriptionKey;
  dialog->OkButtonTextKey = self.ConfirmButtonKey;
  dialog->CancelButtonTextKey = self.CancelButtonKey;
  dialog->HeaderTextKey = self.HeaderKey;
  dialog->OnOk = [answer, module] {
    // The answer is given before closing starts, and closing is not awaited. True therefore means
    // that the player agreed, not that the map has closed.
    answer.Complete(true);
    module->TryCloseLocationMap(true).Forget();
  };
  dialog->OnCancel = [answer] { answer.Complete(false); };
  ShowElementCommand(dialog, true, config->CompletionMapPopupReference()).Execute().Forget();
  co_return co_await answer.GetTask();
}

}  // namespace Tidewell
