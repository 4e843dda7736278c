#include "game/location/lifecycle/location_utility.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/global/global_features_config.h"
#include "game/events/locations/event_location_data.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_description_config.h"
#include "game/location/modules/i_location_module.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/services/time/i_time_service.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell::LocationUtility {

Ref<ILocationService> Service() { return Session::Service::TryGet<ILocationService>(); }

Ref<ILocationLogicProvider> GetCurrentLocationLogic() { return Session::Provider::TryGet<ILocationLogicProvider>(); }

std::optional<LocationType> GetCurrentLocationType() {
  if (Is<ITownLocationLogic>(GetCurrentLocationLogic())) return LocationType::Town;
  const Ref<ILocationService> service = Service();
  if (service && service->GetLocationConfig()) return service->GetLocationConfig()->GetLocationType();
  return std::nullopt;
}

bool IsInTown() { return GetCurrentLocationType() == LocationType::Town; }

std::optional<LocationData> GetLocationData(const Ref<ILocationModel>& model) {
  if (model->Uid() == Global::Config::TownLocation()->Uid()) return LocationData{LocationType::Town, model};
  return std::nullopt;
}

std::vector<LocationData> GetLocationsData(const std::vector<Ref<ILocationModel>>& models) {
  std::vector<LocationData> locations;
  for (const auto& model : models)
    if (const auto data = GetLocationData(model)) locations.push_back(*data);
  return locations;
}

bool IsAnyLocationAvailable(const std::vector<LocationData>& locations) {
  return std::ranges::any_of(locations, [](const LocationData& location) {
    const LocationState state = location.LocationModel->GetLocationState();
    return state != LocationState::Closed && state != LocationState::Disabled && IsEventOrExpedition(location.Type);
  });
}

std::string GetLastStartedLocationUid(const std::vector<LocationData>& locations, LocationType type) {
  Ref<ILocationModel> last;
  for (const auto& [locationType, model] : locations) {
    const LocationState state = model->GetLocationState();
    const bool counts = state == LocationState::Started || (state == LocationState::Idle && locationType == type);
    if (counts && (!last || model->StartedTime() > last->StartedTime())) last = model;
  }
  return last ? last->Uid() : "";
}

Ref<ILocationModel> TryGet(const ILocationsModel& locations, const std::string& locationUid,
                           const std::string& locationId) {
  for (const auto& model : locations.LocationModels())
    if ((IsBlank(locationUid) || model->Uid() == locationUid) && (IsBlank(locationId) || model->Id() == locationId))
      return model;
  return nullptr;
}

void Remove(ILocationsModel& locations, const std::string& eventUid) {
  if (const Ref<ILocationModel> model = locations.TryGetLocationModel(eventUid)) {
    if (const auto stored = As<LocationModel>(model)) stored->SetIsValid(false);
    model->Clear();
  }
  locations.TryRemove(eventUid);
  ProfileServiceUtility::GetModel<IConsumablesModel>()->DropConsumables(eventUid);
}

void ClearCompletely(const Ref<ILocationModel>& model) {
  model->Clear();
  const auto type = model->GetLocationType();
  if (!type || !IsEvent(*type)) return;
  model->SetEventState(LocationState::Idle);
  const auto event = GlobalFeaturesExtensions::TryGetEvent(model->Uid());
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!event || !quests) return;
  const auto& kept = event->Quests().PermanentStateQuests;
  for (const std::string& quest : event->Quests().Quests)
    if (std::ranges::find(kept, quest) == kept.end()) quests->ForceClearQuest(quest);
}

Ref<ILocationModule> GetCurrentLocation() {
  const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto service = Service();
  if (!events || !service || !service->GetLocationConfig()) return nullptr;
  const std::string uid = service->GetLocationConfig()->Uid();
  for (const auto& module : events->Locations())
    if (module && module->Data() && module->Data()->Uid == uid) return module;
  return nullptr;
}

Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config, bool isLocal) {
  const DateTime now = ITimeService::Now();
  auto data = New<EventLocationData>();
  data->Uid = config->LocationUid();
  data->LocationDescriptionConfig = config;
  data->LocationType = config->GetLocationType();
  data->StartTime = now - Hours(1);
  data->EndTime = now + Days(365);
  data->IsLocal = isLocal;
  return data;
}

Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config,
                                               const Ref<ILocationModel>& model) {
  auto data = New<EventLocationData>();
  data->Uid = model->Uid();
  data->Id = model->Id();
  data->ParentId = model->ParentId();
  data->Version = model->Version();
  data->HandlerType = model->HandlerType().value_or(EventHandlerType::Default);
  if (model->Duration() > TimeSpan::zero()) data->Duration = model->Duration();
  data->StartTime = model->StartedTime();
  data->EndTime = model->EndTime();
  data->LocationDescriptionConfig = config;
  data->LocationType = config->GetLocationType();
  return data;
}

Ref<EventLocationData> CreateLocationData(const Ref<IEventLocationDescriptionConfig>& config) {
  const DateTime now = ITimeService::Now();
  auto data = New<EventLocationData>();
  data->Uid = config->LocationUid();
  data->LocationDescriptionConfig = config;
  data->LocationType = config->GetLocationType();
  data->StartTime = now;
  data->EndTime = now;
  return data;
}

}  // namespace Tidewell::LocationUtility
