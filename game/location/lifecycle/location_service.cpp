#include <utility>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/cheats/service/cheater_service.h"
#include "game/core/global/global.h"
#include "game/core/messages/location_messages.h"
#include "game/core/messages/user_level_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/camera/settings/camera_settings_configs.h"
#include "game/location/config/adaptive_complexity_config.h"
#include "game/location/config/location_config.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/time/i_time_service.h"

namespace Tidewell {

class LocationService final : public BaseService, public ILocationService {
  const Ref<ILocation>& Location() const override { return _currentLocation; }
  const Ref<ILocationConfig>& GetLocationConfig() const override { return _currentLocationConfig; }
  const Ref<ILocationConfig>& PreviousLoadedLocationConfig() const override { return _previousLoadedLocationConfig; }

  Seconds TimeInLocation() const override {
    return _locationLoadedTime ? std::chrono::floor<Seconds>(_timeService->CurrentTime() - *_locationLoadedTime) : 0s;
  }

  std::vector<Ref<ILocationModel>> LocationModels() const override { return _locationsModel->LocationModels(); }

  Ref<ILocationModel> TryGetLocationModel(const std::string& locationUid) const override {
    return _locationsModel->TryGetLocationModel(locationUid);
  }

  Task<Ref<ILocationModel>> GetOrCreateLocationModel(const std::string& locationUid) override {
    return _locationsModel->GetOrCreateLocationModel(locationUid);
  }

  Task<> OnRun() override {
    const auto profile = co_await Session::Service::RunAndGet<IProfileService>();
    _timeService = co_await Session::Service::RunAndGet<ITimeService>();
    co_await Session::Service::Run<ICheaterService>();
    _locationsModel = profile->GetModel<ILocationsModel>();
    _entering =
        Message::Location::Event::EnterLocationComplete::Subscribe(this, &LocationService::StartClock, INT32_MAX);
  }

  void OnRelease() override {
    DestroyLocation();
    _entering.Reset();
    _locationsModel = nullptr;
    _previousLoadedLocationConfig = nullptr;
  }

  Task<> CreateLocation(Ref<ILocationConfig> locationConfig, bool isSelfLocation) override {
    DestroyLocation();
    _currentLocationConfig = locationConfig;
    _locationLoadedTime.reset();

    const Ref<ILocationModel> model = TryGetLocationModel(locationConfig->Uid());
    if (const auto complexity = locationConfig->GetAdaptiveComplexityConfig(); model && complexity)
      co_await complexity->ChooseOnceFor(model);

    const auto map = locationConfig->GetMapConfig(model ? model->MapUid() : locationConfig->Uid());
    const auto root = co_await CustomInstantiate(map->LocationPrefabReference(), nullptr, true);
    _currentLocation = root->GetComponent<ILocation>();
    _currentLocation->Initialize();
    _currentLocation->SetIsSelfLocation(isSelfLocation);
    co_await SetUpCamera(map);
    _whileInLocation += Message::Location::Transition::Subscribe(this, &LocationService::OnTransition);
    _whileInLocation += Message::UserLevel::Increased::Subscribe(this, &LocationService::OnLevelIncreased);
  }

  Task<> SetUpCamera(Ref<ILocationMapConfig> map) {
    const auto scrollSettings = co_await TryLoad<CameraScrollSettingsConfig>(map->ScrollSettingsConfigReference());
    const auto zoomSettings = co_await TryLoad<CameraZoomSettingsConfig>(map->ZoomSettingsConfigReference());
    const auto container = Session::Service::Get<ICameraService>()->Container();
    const auto controller = container->GetCameraController();
    controller->SetLogic(_currentLocation->CameraLogic());
    controller->SetSettings(scrollSettings, zoomSettings);
    controller->SetBounds(_currentLocation->WorldBounds());
    controller->SetPosition({_currentLocation->WorldOrigin().XY(), container->WorldCamera()->Owner()->Position().Z});
  }

  void DestroyLocation() override {
    if (!_currentLocation) return;
    _previousLoadedLocationConfig = _currentLocationConfig;
    if (_currentLocation->IsSelfLocation())
      Message::Location::Transition::Publish(_currentLocationConfig->Uid(), LocationStateTransition::Exit);

    _whileInLocation.Clear();
    _currentLocation->Release();
    _currentLocationConfig = nullptr;
    std::exchange(_currentLocation, nullptr)->RootGameObject()->Destroy();
  }

  void OnTransition(const Message::Location::Transition& transition) {
    if (transition.TransitionType == LocationStateTransition::Enter &&
        _currentLocationConfig->GetLocationType() == LocationType::Town)
      EnterTownLocation().Forget();
  }

  Task<> EnterTownLocation() {
    if (!_increasedLevelsReport.empty())
      co_await ShowUserLevelUpPopupsCommand{std::exchange(_increasedLevelsReport, {})}.Execute();
    co_await ProcessUnreceivedRewardCommand{.SourceActionName = LevelUpSourceAction}.Execute();
    StartClock();
  }

  void OnLevelIncreased(const Message::UserLevel::Increased& increase) {
    if (!LocationUtility::IsInTown()) _increasedLevelsReport.push_back(increase.Level);
  }

  void StartClock() { _locationLoadedTime = _timeService->CurrentTime(); }

  Ref<ITimeService> _timeService;
  Ref<ILocationsModel> _locationsModel;
  Ref<ILocation> _currentLocation;
  Ref<ILocationConfig> _currentLocationConfig;
  Ref<ILocationConfig> _previousLoadedLocationConfig;
  std::optional<DateTime> _locationLoadedTime;
  std::vector<int> _increasedLevelsReport;  // The levels reached away from the town.
  Subscription _entering;
  Subscriptions _whileInLocation;

  STORED(LocationService, BaseService);
};

REGISTER_STORED(LocationService);

std::optional<LocationData> ILocationService::TryGetLocationData(const std::string& locationUid) const {
  const Ref<ILocationModel> model = TryGetLocationModel(locationUid);
  return model ? LocationUtility::GetLocationData(model) : std::nullopt;
}

bool ILocationService::IsInExpedition() const {
  const auto type = LocationUtility::GetCurrentLocationType();
  return type == LocationType::PermanentExpedition || type == LocationType::TemporaryExpedition;
}

bool ILocationService::IsInFriendsTown() const { return Alive(Location()) && !Location()->IsSelfLocation(); }

std::string ILocationService::GetCurrentLocationUid() const {
  return GetLocationConfig() ? GetLocationConfig()->Uid() : "";
}

Ref<ILocationConfig> ILocationService::GetCurrentLocationConfig() const {
  return GetLocationConfig() ? GetLocationConfig() : Global::Config::TownLocation();
}

Ref<ILocationGrid> ILocationService::GetLocationGrid(LocationGridType gridType) const {
  return Location()->GetLocationGrid(gridType);
}

}  // namespace Tidewell
