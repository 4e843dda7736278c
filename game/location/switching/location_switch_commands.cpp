/*
 * Moves the player between locations and guards the order in which chained ones may be entered.
 * SwitchLocationCommand looks up the predecessor of the target and, by its state, either goes on
 * to SwitchLocation or shows a dialog. SwitchLocation first closes a stored run that is out of
 * date, which can change the target, and then starts the load. The dialogs' buttons and the switch
 * popup lead back into these commands, so a refused player ends up at the popup again.
 */
#include "game/location/switching/location_switch_commands.h"

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/start_location_ab_test_module.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

namespace Tidewell {
namespace {

// The uid is taken by value because a coroutine keeps its own copy of such a parameter while it is
// suspended; a reference could outlive its string.
Task<Ref<ILocationConfig>> LoadConfigOf(std::string locationUid) {
  co_return co_await LoadLocationConfigCommand<ILocationConfig>(locationUid).Execute();
}

Task<> ShowDialog(AssetReference view, Action onOk, Action onCancel) {
  const auto model = New<ConfirmDialogPopupModel>();
  model->OnOk = std::move(onOk);
  model->OnCancel = std::move(onCancel);
  co_await ShowElementCommand(model, true, view).Execute();
}

// The predecessor in the chain is open: the way there is shut, and both buttons lead back to the map of locations.
Task<> ShowCantChangeLocation() {
  const auto popups = co_await Global::Config::Ui::LoadPopupsConfig();
  co_await ShowDialog(popups->CantChangeLocationView(), SwitchLocationCommand::ShowLocationSwitchPopup,
                      SwitchLocationCommand::ShowLocationSwitchPopup);
}

// The predecessor is finished but open: OK closes it and goes on to the target.
Task<> ShowFinishPreviousLocation(Ref<ILocationConfig> previous, std::string target, std::string mapUid) {
  const auto popups = co_await Global::Config::Ui::LoadPopupsConfig();
  co_await ShowDialog(
      popups->LocationCloseView(),
      [previous, target, mapUid] {
        // The button is pressed long after this function's arguments were needed, so the lambda
        // owns copies. The load starts only when closing has succeeded; if closing throws, the
        // switch popup comes back instead.
        Await(
            LocationCloseCommand{previous}.Execute(),
            [target, mapUid] { LoadLocationCommand(target, mapUid).Execute().Forget(); },
            [](const std::exception_ptr&) { SwitchLocationCommand::ShowLocationSwitchPopup(); });
      },
      SwitchLocationCommand::ShowLocationSwitchPopup);
}

Task<> SwitchLocation(std::string target, std::string mapUid) {
  if (!LocationUtility::Service()) co_return;
  if (co_await TryCloseObsoleteLocationCommand{target}.Execute()) {
    // After a close the target moves to the second location of the connection. Without a
    // connection the closed location stays the target; a connection with no second location
    // empties it, and the switch ends below without a load.
    if (const auto connection = LocationUtility::Service()->TryGetLocationConnection(target))
      target = connection->second ? connection->second->LocationUid() : "";
    mapUid.clear();  // The map named was the closed location's.
  }
  if (target.empty()) co_return;
  // Published after the early exits, so listeners hear of a switch only when a load is about to be
  // asked for.
  Message::Location::PrepareToSwitch::Publish();
  const auto [started, handler] = co_await LoadLocationCommand(target, mapUid).Execute();
  // Only a load that has begun takes the player home.
  if (started && target == Global::Config::TownLocation()->Uid()) Message::Other::Event::Publish("townChanged");
}

}  // namespace

// The command is taken by value: callers run it on a temporary and forget the task, so the
// coroutine needs a copy of its own.
Task<> SwitchLocationCommand::Execute(this SwitchLocationCommand self) {
  if (IsBlank(self.LocationUid)) throw std::runtime_error("LocationUid \"" + self.LocationUid + "\" is incorrect!");

  const auto service = LocationUtility::Service();
  std::optional<std::string> previous = service ? service->TryGetPreviousLocation(self.LocationUid) : std::nullopt;
  // No predecessor, or no location service, means there is nothing to guard; SwitchLocation does
  // its own check for the service.
  if (!previous) co_return co_await SwitchLocation(self.LocationUid, self.LocationMapUid);

  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  // When the predecessor is the default start location, the one the test module names takes its
  // place, and its state is what decides below.
  if (const auto startLocation = abTests ? abTests->TryGetModule<IStartLocationAbTestModule>() : nullptr)
    if (*previous == startLocation->DefaultLocationUid()) previous = startLocation->PreviousLocationUid();

  const Ref<ILocationModel> record = service->TryGetLocationModel(*previous);
  // A predecessor without a record counts as Idle, which is neither Closed nor Completed, so the
  // way is refused.
  const LocationState state = record ? record->GetLocationState() : LocationState::Idle;
  if (state == LocationState::Closed) co_return co_await SwitchLocation(self.LocationUid, self.LocationMapUid);

  const auto previousConfig = co_await LoadConfigOf(*previous);
  if (state == LocationState::Completed)
    co_await ShowFinishPreviousLocation(previousConfig, self.LocationUid, self.LocationMapUid);
  else
    co_await ShowCantChangeLocation();
}

void SwitchLocationCommand::ShowLocationSwitchPopup() { ShowLocationSwitchPopupCommand().Execute().Forget(); }

Task<bool> TryCloseObsoleteLocationCommand::Execute(this TryCloseObsoleteLocationCommand self) {
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(self.LocationUid).Execute();
  const auto config = found.Config;
  if (!config || config->GetLocationType() != LocationType::PermanentExpedition) co_return false;
  const Ref<ILocationModel> record = locations->TryGetLocationModel(self.LocationUid);
  if (!record) co_return false;
  // From here on three things must hold: the type checked above, a run that is still open, and a
  // stored version below the config's. A record at 2 is closed by a config at 3; a record at 3 is
  // left alone.
  const LocationState state = record->GetLocationState();
  const bool isOpen =
      state == LocationState::Idle || state == LocationState::Started || state == LocationState::Completed;
  if (!isOpen || record->Version() >= config->Version()) co_return false;
  Log::Warning("Close obsolete location '" + self.LocationUid + "' with '" + std::to_string(record->Version()) +
               "' version");
  record->Close(LocationState::Closed);
  co_return true;
}

Task<> LocationCloseCommand::Execute(this LocationCloseCommand self) {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  // Ending quietly counts as success, so the dialog that offered to close this location still goes
  // on to load its target.
  if (!provider || !self.LocationConfig) co_return;
  if (const auto module =
          EventLocationsExtensions::GetLocation<IEventLocationModule>(*provider, self.LocationConfig->Uid()))
    co_await module->CloseLocation();
}

ShowLocationSwitchPopupCommand::ShowLocationSwitchPopupCommand() : Model(New<LocationSwitchPopupModel>()) {
  Model->LocationService = LocationUtility::Service();
  Model->TimeService = Session::Service::TryGet<ITimeService>();
  Model->OnSwitchLocation = [](std::string locationUid) {
    Message::Location::Event::IconClicked::Publish(locationUid);
    // No map is named, so the one in the location's record is kept.
    SwitchLocationCommand{locationUid}.Execute().Forget();
  };
}

Task<> ShowLocationSwitchPopupCommand::Execute(this ShowLocationSwitchPopupCommand self) {
  co_await ShowElementCommand(self.Model, true).Execute();
}

}  // namespace Tidewell
