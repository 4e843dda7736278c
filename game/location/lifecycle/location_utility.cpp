/*
 * Finds out which location is current and works on stored location records. The lookups fetch the
 * providers from the session on each call and tie the current logic to its module by the
 * location's uid, so nothing is cached here. Other functions build run data from a description or
 * a stored record, and choose locations by state and type. The type of a stored location comes
 * from the event configuration, except for the town, which is known by its uid. Remove and
 * CloseCompletely both go through ClearCompletely, so a change to the reset affects all three.
 */
#include "game/location/lifecycle/location_utility.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/battle_pass/map/battle_pass_location_logic.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/eco_park/eco_park_location_logic.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/olympia/olympia_location_logic.h"
#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/expeditions/expedition_logic.h"
#include "game/location/config/global_features_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/modules/i_location_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell::LocationUtility {

Ref<ILocationService> Service() { return Session::Service::TryGet<ILocationService>(); }

Ref<ILocationLogicProvider> GetCurrentLocationLogic() { return Session::Provider::TryGet<ILocationLogicProvider>(); }

namespace {

Ref<IEventLocationsProvider> Events() { return Session::Provider::TryGet<IEventLocationsProvider>(); }

DateTime Now() { return ITimeService::Now(); }

}  // namespace

// The logic provider tells which location is current, and the events provider holds its module;
// the uid joins the two. If either provider is missing, or the location model is no longer alive,
// there is no module to return.
Ref<ILocationModule> GetCurrentLocation() {
  const auto events = Events();
  const auto logic = GetCurrentLocationLogic();
  if (!events || !logic || !Alive(logic->GetLocationModel())) return nullptr;
  return EventLocationsExtensions::GetLocation(*events, logic->GetLocationModel()->Uid());
}

std::string GetCurrentLocationUid() {
  const auto events = Events();
  const auto logic = GetCurrentLocationLogic();
  if (!events || !logic || !logic->GetLocationModel()) return "";
  const std::string& uid = logic->GetLocationModel()->Uid();
  // The uid is given only if the events provider has a module for it, so a location that has a
  // model but no such module counts as none.
  return EventLocationsExtensions::GetLocation(*events, uid) ? uid : "";
}

std::optional<LocationType> GetCurrentLocationType() {
  // A load decides: the location being entered counts over the one still shown.
  if (const auto events = Events())
    if (const auto loading = events->ActiveLocationLoading()) {
      // A request without a description is recognised only if it carries the town's uid. Any other
      // such request falls through to the logic still in the session.
      const auto& request = loading->LocationLoadData();
      if (request.LocationDescriptionConfig) return request.LocationDescriptionConfig->GetLocationType();
      if (request.LocationUid == Global::Config::TownLocation()->Uid()) return LocationType::Town;
    }
  if (const auto logic = GetCurrentLocationLogic()) {
    // The first matching interface wins, so the order counts for a logic that implements several.
    // A temporary expedition that is also an IExpeditionLogic, for example, must be tested before
    // the permanent one to get its own type.
    if (Is<ITemporaryExpeditionLocationLogicProvider>(logic)) return LocationType::TemporaryExpedition;
    if (Is<IOlympiaLocationLogic>(logic)) return LocationType::Olympia;
    if (Is<IExpeditionLogic>(logic)) return LocationType::PermanentExpedition;
    if (Is<IUnderwaterLocationLogic>(logic)) return LocationType::UnderWater;
    if (Is<IEcoParkLocationLogic>(logic)) return LocationType::EcoPark;
    if (Is<IDecorationLocationLogic>(logic)) return LocationType::DecorationLocation;
    if (Is<ITownLocationLogic>(logic)) return LocationType::Town;
    if (Is<IBattlePassLocationLogic>(logic)) return LocationType::BattlePass;
  }
  // Reached when there is no logic, or one of none of the kinds above; the config held by the
  // location service then gives the type.
  const Ref<ILocationService> service = Service();
  if (service && service->GetLocationConfig()) return service->GetLocationConfig()->GetLocationType();
  return std::nullopt;
}

Task<bool> TryCloseCurrentLocation() {
  const auto module = GetCurrentLocation();
  if (!module) co_return false;
  // CloseLocation is called on whatever module is current, and true means that the call ran to its
  // end. TryCloseCurrentLocationMap differs in letting a completable module decide.
  co_await module->CloseLocation();
  co_return true;
}

Task<bool> TryCloseCurrentLocationMap() {
  const auto module = GetCurrentLocation();
  if (!module) co_return false;
  // A completable module gives its own answer, which can be false although a module exists. Other
  // modules are closed outright and count as a success.
  if (const auto completable = As<ICompletableLocationModule>(module))
    co_return co_await completable->TryCloseLocation(false);
  co_await module->CloseLocation();
  co_return true;
}

Task<bool> TryCompleteCurrentLocationMap() {
  const auto completable = As<ICompletableLocationModule>(GetCurrentLocation());
  co_return completable ? co_await completable->TryCompleteLocation() : false;
}

Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config, bool isLocal) {
  // Id, ParentId, Duration and HandlerType are not set here and keep the defaults of
  // EventLocationData, as no stored record exists to supply them.
  auto data = New<EventLocationData>();
  data->Uid = config->LocationUid();
  data->LocationType = config->GetLocationType();
  data->Version = 0;
  data->StartTime = Now() - 1h;
  data->EndTime = Now() + 365 * 24h;
  data->LocationDescriptionConfig = config;
  data->IsLocal = isLocal;
  return data;
}

Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config,
                                               const Ref<ILocationModel>& model) {
  auto data = New<EventLocationData>();
  data->Uid = model->Uid();
  data->Id = model->Id();
  data->Version = model->Version();
  data->ParentId = model->ParentId();
  // A zero or negative stored duration is not copied, so the data keeps its default Duration
  // rather than a run of no length.
  if (model->Duration() > TimeSpan::zero()) data->Duration = model->Duration();
  data->EndTime = model->EndTime();
  data->StartTime = model->StartedTime();
  // A record without a handler type gets the default handler.
  data->HandlerType = model->HandlerType().value_or(EventHandlerType::Default);
  data->LocationType = config->GetLocationType();
  data->LocationDescriptionConfig = config;
  return data;
}

Ref<EventLocationData> CreateLocationData(const Ref<IEventLocationDescriptionConfig>& config) {
  auto data = New<EventLocationData>();
  data->Uid = config->LocationUid();
  data->LocationType = config->GetLocationType();
  data->LocationDescriptionConfig = config;
  data->Version = 0;
  // One reading of the clock fills both fields, so they are exactly equal; two calls to Now could
  // differ slightly.
  data->StartTime = data->EndTime = Now();
  return data;
}

std::vector<Ref<IEventLocationModule>> GetNoveltyEventLocations() {
  std::vector<Ref<IEventLocationModule>> novelties;
  const auto events = Events();
  if (!events) return novelties;
  for (const auto& module : events->Locations()) {
    const auto eventModule = As<IEventLocationModule>(module);
    // A module that is not an event module, or whose model is not an ILocationModel, leaves this
    // null and is skipped below.
    const auto model = eventModule ? As<ILocationModel>(eventModule->Model()) : nullptr;
    if (!model || !eventModule->IsStarted() || !IsNoveltyEvent(eventModule->Data()->LocationType)) continue;
    // One idle state is enough. With the location Started and its event state still Idle, the
    // module is listed; it drops out once both have left Idle.
    if (model->GetLocationState() == LocationState::Idle || model->EventState() == LocationState::Idle)
      novelties.push_back(eventModule);
  }
  return novelties;
}

Ref<IEventConfiguration> TryGetEvent(const std::string& eventUid) {
  return GlobalFeaturesExtensions::TryGetEvent(Global::Config::FeaturesConfig(), eventUid);
}

std::vector<Ref<IEventConfiguration>> GetAllEvents() {
  const auto features = Global::Config::FeaturesConfig();
  const auto events = features ? features->GetEventsConfiguration() : nullptr;
  return events ? events->Events() : std::vector<Ref<IEventConfiguration>>{};
}

// The uid is taken by value because the coroutine may suspend: its frame then holds its own copy,
// and the caller's string need not outlive the await.
Task<Ref<IEventLocationDescriptionConfig>> GetEventDescriptionConfig(std::string eventUid) {
  const auto events = Events();
  if (!events) co_return nullptr;
  co_return co_await events->GetLocationDescriptionConfig(eventUid);
}

bool IsInTown() { return GetCurrentLocationType() == LocationType::Town; }

Vector2Int GetCharacterAxialPosition() {
  const auto logic = As<ITiledLocationLogic>(GetCurrentLocationLogic());
  // (-1, -1) stands both for a location that is not tiled and for a tiled one without a character,
  // so callers can't tell the two apart.
  if (!logic) return {-1, -1};
  const auto character = logic->CharacterModule();
  return character ? character->Position() : Vector2Int{-1, -1};
}

std::optional<LocationData> GetLocationData(const Ref<ILocationModel>& model) {
  // The town is matched before the event configuration is asked, so it gets its type even when no
  // event has its uid. The model must not be null.
  if (model->Uid() == Global::Config::TownLocation()->Uid()) return LocationData{LocationType::Town, model};
  if (const auto event = TryGetEvent(model->Uid())) return LocationData{event->GetLocationType(), model};
  return std::nullopt;
}

std::vector<LocationData> GetLocationsData(const std::vector<Ref<ILocationModel>>& models) {
  std::vector<LocationData> locations;
  for (const auto& model : models)
    if (const auto data = GetLocationData(model)) locations.push_back(*data);
  return locations;
}

// An open place of a kind the game does not know (a number in the content) is logged and passed over.
bool IsAnyLocationAvailable(const std::vector<LocationData>& locations) {
  return std::ranges::any_of(locations, [](const LocationData& location) {
    const LocationState state = location.LocationModel->GetLocationState();
    if (state == LocationState::Closed || state == LocationState::Disabled) return false;
    // The states are flags, so a value can match no single name: Started and Completed together
    // make 2 + 4 = 6, which is logged and skipped.
    if (state != LocationState::Idle && state != LocationState::Started && state != LocationState::Completed) {
      LogUnknownArgumentError("LocationState", EnumName(state));
      return false;
    }
    // This must come before IsEventOrExpedition, which throws for a type outside the range;
    // without it, one unknown type would end the whole search with an exception.
    if (location.Type < LocationType::Town || location.Type > LocationType::UnderWater) {
      LogUnknownArgumentError("LocationType", EnumName(location.Type));
      return false;
    }
    return IsEventOrExpedition(location.Type);
  });
}

std::string GetLastStartedLocationUid(const std::vector<LocationData>& locations, LocationType type) {
  std::vector<Ref<ILocationModel>> begun;
  for (const auto& [locationType, model] : locations) {
    const LocationState state = model->GetLocationState();
    // A started location counts whatever its type, an idle one only if it has the requested type.
    // Asked for Olympia, a started UnderWater and an idle Olympia compete by start time, while an
    // idle UnderWater is left out. Completed, closed and disabled ones never enter.
    if (state == LocationState::Started || (state == LocationState::Idle && locationType == type))
      begun.push_back(model);
  }
  const Ref<ILocationModel> last =
      FindMax(begun, [](const Ref<ILocationModel>& model) { return model->StartedTime(); });
  return last ? last->Uid() : "";
}

Ref<ILocationModel> TryGet(const ILocationsModel& locations, const std::string& locationUid,
                           const std::string& locationId) {
  // The first model that passes both tests is returned, so the order of the list decides between
  // several. With both arguments blank, that is simply the first model.
  for (const auto& model : locations.LocationModels())
    if ((IsBlank(locationUid) || model->Uid() == locationUid) && (IsBlank(locationId) || model->Id() == locationId))
      return model;
  return nullptr;
}

void Remove(ILocationsModel& locations, const std::string& eventUid) {
  if (const Ref<ILocationModel> model = locations.TryGetLocationModel(eventUid)) {
    // The record is marked invalid and emptied before it leaves the list, so code that still holds
    // a reference finds it invalid rather than with its old contents.
    if (const auto stored = As<LocationModel>(model)) stored->SetIsValid(false);
    ClearCompletely(model);
  }
  locations.TryRemove(eventUid);
  // This runs even if no record was found, so consumables left under that uid are dropped too. The
  // profile must have its consumables model by now.
  ProfileServiceUtility::GetModel<IConsumablesModel>()->DropConsumables(eventUid);
}

void ClearCompletely(const Ref<ILocationModel>& model) {
  // The uid is copied before Clear, so the event lookup below does not depend on what Clear does
  // to the model.
  const std::string uid = model->Uid();
  model->Clear();
  const auto event = TryGetEvent(uid);
  if (!event) return;
  // Expeditions of the permanent kind, the eco park and the town are not events by IsEvent, so
  // their event state is left as Clear leaves it.
  if (IsEvent(event->GetLocationType())) model->SetEventState(LocationState::Idle);
  const auto& quests = event->Quests();
  if (quests.Quests.empty()) return;
  const auto questsModel = ProfileServiceUtility::GetModel<IQuestsModel>();
  const auto questsService = Session::Service::TryGet<IQuestsService>();
  for (const auto& questUid : quests.Quests) {
    // Quests listed as permanent are skipped and keep both their stored entry and their running
    // state.
    if (std::ranges::find(quests.PermanentStateQuests, questUid) != quests.PermanentStateQuests.end()) continue;
    questsModel->RemoveQuest(questUid);
    // The stored entry and the running quest are separate, so both are cleared. Without a quests
    // service only the stored entry has to go.
    if (questsService) questsService->ForceClearQuest(questUid);
  }
}

void CloseCompletely(const Ref<ILocationModel>& model) {
  // Clearing has to come first: for an event it sets the event state to Idle, which would
  // overwrite Closed if the order were reversed.
  ClearCompletely(model);
  model->SetLocationState(LocationState::Closed);
  model->SetEventState(LocationState::Closed);
}

}  // namespace Tidewell::LocationUtility
