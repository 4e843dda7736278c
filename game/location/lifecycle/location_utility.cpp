#include "game/location/lifecycle/location_utility.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/expedition/expedition_logic.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell::LocationUtility {

Ref<ILocationService> Service() { return Session::Service::TryGet<ILocationService>(); }

Ref<ILocationLogicProvider> GetCurrentLocationLogic() { return Session::Provider::TryGet<ILocationLogicProvider>(); }

std::optional<LocationType> GetCurrentLocationType() {
  // A temporary expedition's logic is an expedition's logic too, so it is asked first.
  const Ref<ILocationLogicProvider> logic = GetCurrentLocationLogic();
  if (Is<ITemporaryExpeditionLocationLogicProvider>(logic)) return LocationType::TemporaryExpedition;
  if (Is<IExpeditionLogic>(logic)) return LocationType::PermanentExpedition;
  if (Is<ITownLocationLogic>(logic)) return LocationType::Town;
  const Ref<ILocationService> service = Service();
  if (service && service->GetLocationConfig()) return service->GetLocationConfig()->GetLocationType();
  return std::nullopt;
}

bool IsInTown() { return GetCurrentLocationType() == LocationType::Town; }

Vector2Int GetCharacterAxialPosition() {
  const auto logic = As<ITiledLocationLogic>(GetCurrentLocationLogic());
  if (!logic) return {-1, -1};
  const auto character = logic->CharacterModule();
  return character ? character->Position() : Vector2Int{-1, -1};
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
