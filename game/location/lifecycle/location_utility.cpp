#include "game/location/lifecycle/location_utility.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/events/locations/event_location_data.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/modules/i_location_module.h"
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

std::vector<Ref<IEventLocationModule>> GetNoveltyEventLocations() {
  std::vector<Ref<IEventLocationModule>> found;
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return found;
  for (const auto& location : provider->Locations()) {
    const auto module = As<IEventLocationModule>(location);
    const auto model = module ? As<ILocationModel>(module->Model()) : nullptr;
    if (!model || !module->IsStarted() || !module->Data() || !IsNoveltyEvent(module->Data()->LocationType)) continue;
    if (model->GetLocationState() == LocationState::Idle || model->EventState() == LocationState::Idle)
      found.push_back(module);
  }
  return found;
}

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

}  // namespace Tidewell::LocationUtility
