#include "game/events/decoration/decoration_location_module.h"

#include "game/core/session/session.h"
#include "game/events/decoration/decoration_narrative.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/location_module_factory.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_LOCATION_MODULE(LocationType::DecorationLocation, DecorationLocationModule);

Task<> DecorationLocationModule::OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                                 Ref<EventLocationData> eventLocationData) {
  // A record that already holds this run's start time was prepared at an earlier start of the same run.
  const bool newRun = locationModel->StartedTime() != eventLocationData->StartTime;
  co_await FreshStart{.TakesTheRunsId = true}.Apply(locationConfig, locationModel, eventLocationData);
  // Until the player first enters the bar its record stays idle and each start prepares it again; only a new run is
  // announced.
  if (!newRun) co_return;
  if (const auto schedule = Session::Provider::TryGet<IDecorationEventSheduleDataProvider>())
    schedule->AddDecorationEventInfo(eventLocationData->Uid, eventLocationData->StartTime, eventLocationData->EndTime);
}

// The bar closes at its week's end wherever the player is, and takes home only a player who is at the bar. The town's
// load does nothing in the town, so the close that the town's own entry queues loads it only once.
Task<> DecorationLocationModule::OnCloseLocation(Ref<ILocationConfig>, Ref<ILocationModel> locationModel) {
  co_await UpdateLocationModelCommand(locationModel, [](const Ref<ILocationModel>& model) {
    model->SetLocationState(LocationState::Closed);
  }).Execute();
  LoadTownCommand{.From = locationModel->Uid()}.Execute().Forget();
}

}  // namespace Tidewell
