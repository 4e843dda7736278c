/*
 * Decides which event locations get a running module, and creates, starts, replaces and finds
 * those modules. An update pass enters through TryStartLocations, which sends each listed location
 * to TryAddLocationModule; that one filters duplicates and battle passes and leaves the verdict on
 * saved state to TryCreateModule. StartEventLocation is the forced way in, which first clears away
 * a running module and its saved state. The paths share _locationModules, which can change
 * whenever a coroutine is suspended, so lookups are repeated and loops with waits run over copies.
 */
#include <algorithm>

#include "base/text/text.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/locations/event_location_data_adapter.h"
#include "game/events/locations/event_locations_provider.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/location/config/global_features_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/location/modules/location_module_factory.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

Ref<ILocationModule> EventLocationsProvider::CreateModule(Ref<EventLocationData> data) const {
  return LocationModuleFactory::CreateModule(data->LocationType, data, ReleaseTrigger());
}

// Answers null when the location must not open: a closed location of no event, an event past its
// deadline, or a closed event that is still the same run. Battle passes keep their state in
// another model and take their own path.
Task<Ref<ILocationModule>> EventLocationsProvider::TryCreateModule(Ref<EventLocationData> data) {
  if (data->LocationType == LocationType::BattlePass) co_return TryCreateBattlePassModule(data);
  const Ref<ILocationModel> model = _locationsModel->TryGetLocationModel(data->Uid);
  if (!IsEvent(data->LocationType)) {
    if (model && model->GetLocationState() == LocationState::Closed) co_return nullptr;
    co_return CreateModule(data);
  }
  // Asked before the closed state is looked at, so a run past its deadline leaves the saved model
  // untouched.
  if (co_await IsDeadlineAchieved(data, model)) co_return nullptr;
  if (!model || model->EventState() != LocationState::Closed) co_return CreateModule(data);
  const std::string storedId = model->Id();
  // A saved id decides by itself: closed "a1" against listed "a2" is a new run, whatever the
  // dates. With a blank saved id the dates decide: a run that ended on day 10 gives way to one
  // that starts on day 12, but not to one that starts at the very moment it ended.
  const bool newRun = !IsBlank(storedId) && storedId != data->Id;
  const bool laterRun = IsBlank(storedId) && data->StartTime > model->EndTime();
  if (newRun || laterRun) {
    // The closed state has to go before the module is created, so that the new run does not begin
    // on top of the old one's model.
    LocationUtility::Remove(*_locationsModel, data->Uid);
    co_return CreateModule(data);
  }
  co_return nullptr;
}

// A closed season of the same run is not begun again; a new run replaces it.
Ref<ILocationModule> EventLocationsProvider::TryCreateBattlePassModule(Ref<EventLocationData> data) {
  const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
  const auto stored = seasons ? seasons->GetBasicEventData(data->Uid) : IBattlePassStateModel::BasicEventData{};
  if (!stored.HasSeason || !stored.Closed) return CreateModule(data);
  // A missing id counts as blank, which leaves the decision to the dates, as in TryCreateModule.
  const std::string storedId = stored.LocationUid.value_or("");
  const bool newRun = !IsBlank(storedId) && storedId != data->Id;
  const bool laterRun = IsBlank(storedId) && data->StartTime > stored.End;
  if (!newRun && !laterRun) return nullptr;
  seasons->RemoveSeason(data->Uid);
  return CreateModule(data);
}

Task<std::pair<bool, std::string>> EventLocationsProvider::CheckStateContainsActiveBattlePass() {
  // Runs over a copy because the list could change during the wait. The first adapter that handles
  // battle passes settles the answer, even when it finds no season; later ones are not asked.
  for (const auto& adapter : std::vector(_locationDataAdapters)) {
    if (!adapter->Adapts(LocationType::BattlePass)) continue;
    const auto seasons = co_await adapter->GetLocations(_downloadedLocations);
    if (seasons.empty()) co_return std::pair{false, std::string()};
    co_return std::pair{true, seasons.front()->Uid};
  }
  co_return std::pair{false, std::string()};
}

// Only the underwater event has a deadline before its end, and only for a run that the player has not started.
Task<bool> EventLocationsProvider::IsDeadlineAchieved(Ref<EventLocationData> data, Ref<ILocationModel> model) {
  // Without a saved model the deadline is not applied at all, and the answer is false.
  if (data->LocationType != LocationType::UnderWater || !model || model->EventState() == LocationState::Started)
    co_return false;
  const auto found =
      co_await TryLoadLocationConfigCommand<IUnderwaterLocationConfig>(model->Uid(), ReleaseTrigger()).Execute();
  // A config that cannot be had counts as no deadline, so the location stays open to the player.
  if (!found.Config) co_return false;
  co_return UnderwaterLocationModule::IsDeadlineAchieved(*found.Config, data->EndTime,
                                                         Session::Service::Get<ITimeService>()->CurrentTime());
}

Task<> EventLocationsProvider::TryAddLocationModule(Ref<EventLocationData> data) {
  if (FindModule(data->Uid)) co_return;
  if (data->LocationType == LocationType::BattlePass) {
    // One season at a time; a stored open season goes on even past its end, and no other starts beside it.
    if (std::ranges::any_of(_locationModules, [](const auto& module) { return Is<IBattlePassLocationModule>(module); }))
      co_return;
    // The saved season decides who may pass. If "s1" is active, "s2" is turned away while "s1"
    // goes on even after its end time; with no active season, a listed one passes until its end.
    const auto [active, uid] = co_await CheckStateContainsActiveBattlePass();
    if (active && uid != data->Uid) co_return;
    if (!active && ITimeService::Now() >= data->EndTime) co_return;
  }
  const Ref<ILocationModule> module = co_await TryCreateModule(data);
  // The uid is looked up again because several additions run side by side, and another one may
  // have added the same location during the waits above.
  if (!module || FindModule(data->Uid)) co_return;
  // Listed before Initialize is awaited, so that a second call for this uid finds the module and
  // stops instead of adding a twin.
  _locationModules.push_back(module);
  co_await module->Initialize();
  // Initialize may already have started the module, for instance by resuming a saved run; a second
  // start is avoided.
  if (!module->IsStarted()) co_await module->TryStartLocation();
}

Task<> EventLocationsProvider::TryStartLocations(std::vector<Ref<EventLocationData>> locations) {
  std::vector<Task<>> starts;
  // Modules already present are taken first, from a copy, so those added by the next loop are not
  // started twice. WhenAll then waits for both groups together.
  for (const auto& module : std::vector(_locationModules))
    if (!module->IsStarted()) starts.push_back(Task<>(module->TryStartLocation()));
  for (const auto& data : locations) starts.push_back(TryAddLocationModule(data));
  co_await WhenAll(std::move(starts));
}

Ref<ILocationModule> EventLocationsProvider::FindModule(const std::string& uid, const std::string& id,
                                                        std::optional<EventHandlerType> handlerType) const {
  for (const auto& module : _locationModules) {
    const auto& data = module->Data();
    if (!data || data->Uid != uid) continue;
    if (handlerType && data->HandlerType != *handlerType) continue;
    // A blank id accepts whichever run is present; a given one must match exactly. Modules without
    // data are passed over.
    if (!IsBlank(id) && data->Id != id) continue;
    return module;
  }
  return nullptr;
}

Task<Ref<ILocationModule>> EventLocationsProvider::StartEventLocation(Ref<EventLocationData> data) {
  // A location of no event resumes where the player left it, as an update pass would add it.
  if (!IsEvent(data->LocationType)) {
    co_await TryAddLocationModule(data);
    co_return FindModule(data->Uid);
  }
  if (const auto running = FindModule(data->Uid)) {
    co_await running->CloseLocation();
    // The module stays in the list until closing has finished. The local reference keeps it alive
    // after the erase, so that Release can still be called.
    std::erase(_locationModules, running);
    running->Release();
  }
  if (const auto model = _locationsModel->TryGetLocationModel(data->Uid)) {
    // Has to follow CloseLocation and precede TryCreateModule: with the event state still Closed
    // and the same id, TryCreateModule would take this for a finished run and answer null.
    model->SetEventState(LocationState::Idle);
    model->SetLocationState(LocationState::Idle);
  }
  const Ref<ILocationModule> module = co_await TryCreateModule(data);
  // Still possible after the reset: an idle underwater run is subject to its deadline.
  if (!module) co_return nullptr;
  _locationModules.push_back(module);
  co_await module->Initialize();
  co_await module->TryStartLocation();
  co_return module;
}

// Only the underwater location seats the player in a room.
Task<> EventLocationsProvider::RemovePlayerFromCompetitionRooms() {
  for (const auto& module : std::vector(_locationModules))
    if (const auto underwater = As<IUnderwaterLocationModule>(module)) co_await underwater->RemovePlayerFromRoom();
}

Task<Ref<IEventLocationDescriptionConfig>> EventLocationsProvider::GetLocationDescriptionConfig(
    std::string locationUid) {
  if (!GlobalFeaturesExtensions::TryGetEvent(locationUid)) co_return nullptr;
  if (const auto cached = _eventsConfigsCache.find(locationUid); cached != _eventsConfigsCache.end())
    co_return cached->second;
  const auto config =
      co_await TryLoadLocationDescriptionConfigCommand<IEventLocationDescriptionConfig>(locationUid, ReleaseTrigger())
          .Execute();
  // Whatever the load returns is kept, a null included, and answers later calls while the entry
  // stays in the cache.
  _eventsConfigsCache[locationUid] = config;
  co_return config;
}

}  // namespace Tidewell
