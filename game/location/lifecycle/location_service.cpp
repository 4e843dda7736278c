/*
 * Keeps the location that stands in the scene, the time spent in it, and the chain of permanent
 * expeditions with each one's neighbours. OnRun builds the chain and fetches the services;
 * CreateLocation then takes down the old location, instantiates the new map, sets up the camera
 * and starts listening to transitions, which DestroyLocation stops again. Levels reached away from
 * the town gather in one list, which the next entry into the town shows and empties. The
 * ILocationService functions at the end hold no state and build on the virtual getters.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_commands.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/expeditions/expedition_location_config.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/camera/settings/camera_settings_configs.h"
#include "game/location/config/adaptive_complexity_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/config/location_finish_rewards.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/player/custom_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/cheats/cheater_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/framework/element/ui_element_layer.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

class LocationService final : public BaseService, public ILocationService {
  const Ref<ILocation>& Location() const override { return _currentLocation; }
  const Ref<ILocationConfig>& GetLocationConfig() const override { return _currentLocationConfig; }
  const Ref<ILocationConfig>& PreviousLoadedLocationConfig() const override { return _previousLoadedLocationConfig; }

  Seconds TimeInLocation() const override {
    // Zero until the clock has started. Part seconds are cut: 3.9 seconds give 3.
    return _locationLoadedTime ? std::chrono::floor<Seconds>(_timeService->CurrentTime() - *_locationLoadedTime) : 0s;
  }

  std::vector<Ref<ILocationModel>> LocationModels() const override { return _locationsModel->LocationModels(); }

  Ref<ILocationModel> TryGetLocationModel(const std::string& locationUid) const override {
    return _locationsModel->TryGetLocationModel(locationUid);
  }

  Task<Ref<ILocationModel>> GetOrCreateLocationModel(const std::string& locationUid) override {
    return _locationsModel->GetOrCreateLocationModel(locationUid);
  }

  const std::vector<Ref<IChapterConfig>>& ChapterConfigs() const override { return _chapterConfigs; }

  std::vector<Ref<IPermanentExpeditionDescriptionConfig>> GetPermanentLocationDescriptionConfigs(
      const Ref<IChapterConfig>& chapterConfig) const override {
    // Looked up by the reference that ChapterConfigs() gives out, in chapter order.
    for (const auto& [chapter, descriptions] : _permanentLocationDescriptionConfigs)
      if (chapter == chapterConfig) return descriptions;
    return {};
  }

  LocationConnection GetPermanentLocationConnections(const std::string& locationUid) const override {
    const auto found = _permanentLocationsConnections.find(locationUid);
    // A uid outside the chain gives a pair of nulls, and the lookup adds no entry to the map.
    return found == _permanentLocationsConnections.end() ? LocationConnection{} : found->second;
  }

  LocationConnection GetPermanentLocationLinkedConnections(const std::string& locationUid) const override {
    const auto found = _permanentLocationsLinkedConnections.find(locationUid);
    return found == _permanentLocationsLinkedConnections.end() ? LocationConnection{} : found->second;
  }

  Task<> OnRun() override {
    co_await LoadChapters();
    const auto profile = co_await Session::Service::RunAndGet<IProfileService>();
    _timeService = co_await Session::Service::RunAndGet<ITimeService>();
    co_await Session::Service::Run<ICheaterService>();
    _locationsModel = profile->GetModel<ILocationsModel>();
    // Subscribed last, because StartClock reads the time service, which is set by now.
    _entering =
        Message::Location::Event::EnterLocationComplete::Subscribe(this, &LocationService::StartClock, INT32_MAX);
  }

  // Each chapter's permanent expeditions in order, and their neighbours within and across the chapters.
  Task<> LoadChapters() {
    // The loads are collected first and awaited in the order of the references, so the chapters
    // keep that order whichever load finishes first.
    std::vector<Task<Ref<IChapterConfig>>> loads;
    for (const auto& reference : _chapterConfigReferences) loads.push_back(Load<IChapterConfig>(reference, "global"));
    _chapterConfigs.clear();
    for (auto& load : loads) _chapterConfigs.push_back(co_await load);

    // The list is appended to below, so without this a second run would double the chain.
    _permanentLocationDescriptionConfigs.clear();
    _permanentLocationsConnections.clear();
    _permanentLocationsLinkedConnections.clear();
    Ref<IPermanentExpeditionDescriptionConfig> lastOfPreviousChapter;
    for (const auto& chapter : _chapterConfigs) {
      // This reference holds until the next emplace_back, which may move the elements; it must not
      // outlive this turn of the loop.
      auto& descriptions = _permanentLocationDescriptionConfigs.emplace_back(chapter, Descriptions{}).second;
      Ref<IPermanentExpeditionDescriptionConfig> lastReferenced;
      for (const auto& reference : chapter->LocationDescriptionConfigReferences()) {
        // Loaded as a plain Object and then cast, so a reference to another kind of config gives
        // null and is left out of the chain instead of breaking it.
        lastReferenced = As<IPermanentExpeditionDescriptionConfig>(co_await Load<Object>(reference, "global"));
        if (lastReferenced) descriptions.push_back(lastReferenced);
      }
      // With the chapters [A, B] and [C, D], A gets {null, B}, B gets {A, null}, C gets {B, D} and
      // D gets {C, null}. The look back crosses the chapter border, the look ahead does not.
      for (size_t i = 0; i < descriptions.size(); ++i)
        _permanentLocationsConnections[descriptions[i]->LocationUid()] = {
            i == 0 ? lastOfPreviousChapter : descriptions[i - 1],
            i + 1 < descriptions.size() ? descriptions[i + 1] : nullptr};
      // What the next chapter's first follows is what this chapter's last reference names.
      lastOfPreviousChapter = lastReferenced;
    }

    // Linked across the chapters: a chapter's last leads to the next chapter's first.
    Ref<IPermanentExpeditionDescriptionConfig> carried;
    // A second pass, because a chapter's last needs the first of a chapter that the first pass had
    // not read yet. For [A, B] and [C, D], B now gets {A, C}; the other three stay as they were.
    for (size_t c = 0; c < _permanentLocationDescriptionConfigs.size(); ++c) {
      const auto& descriptions = _permanentLocationDescriptionConfigs[c].second;
      const Ref<IPermanentExpeditionDescriptionConfig> nextChapterFirst =
          c + 1 < _permanentLocationDescriptionConfigs.size() &&
                  !_permanentLocationDescriptionConfigs[c + 1].second.empty()
              ? _permanentLocationDescriptionConfigs[c + 1].second.front()
              : nullptr;
      for (size_t i = 0; i < descriptions.size(); ++i)
        _permanentLocationsLinkedConnections[descriptions[i]->LocationUid()] = {
            i == 0 ? carried : descriptions[i - 1],
            i + 1 < descriptions.size() ? descriptions[i + 1] : nextChapterFirst};
      // A chapter without expeditions cuts the links on both sides: the one before it finds no
      // next, the one after it no previous.
      carried = descriptions.empty() ? nullptr : descriptions.back();
    }
  }

  void OnRelease() override {
    // Comes first, since it still publishes the exit and sets the previous config, which is
    // cleared at the end.
    DestroyLocation();
    _entering.Reset();
    _chapterConfigs.clear();
    _permanentLocationDescriptionConfigs.clear();
    _permanentLocationsConnections.clear();
    _permanentLocationsLinkedConnections.clear();
    _increasedLevelsReport.clear();
    _locationsModel = nullptr;
    _previousLoadedLocationConfig = nullptr;
  }

  Task<> CreateLocation(Ref<ILocationConfig> locationConfig, bool isSelfLocation) override {
    // Must run before the new config is set: it reads the current one for the exit message and
    // keeps it as the previous one.
    DestroyLocation();
    // Set before the first await, so while the prefab loads the config already names the coming
    // location, though Location() is still null.
    _currentLocationConfig = locationConfig;
    _locationLoadedTime.reset();

    // A location without a record is allowed: the complexity choice is then skipped, and the
    // location's own uid serves as the map uid below.
    const Ref<ILocationModel> model = TryGetLocationModel(locationConfig->Uid());
    if (const auto complexity = locationConfig->GetAdaptiveComplexityConfig(); model && complexity)
      co_await complexity->ChooseOnceFor(model);

    const auto map = locationConfig->GetMapConfig(model ? model->MapUid() : locationConfig->Uid());
    const auto root = co_await CustomInstantiate(map->LocationPrefabReference(), nullptr, true);
    _currentLocation = root->GetComponent<ILocation>();
    _currentLocation->Initialize();
    // DestroyLocation reads this flag to decide whether the exit is announced.
    _currentLocation->SetIsSelfLocation(isSelfLocation);
    co_await _currentLocation->WhenInitialized();
    co_await SetUpCamera(map);
    // Listening starts once the location and its camera are ready; an Enter published before this
    // point would not reach OnTransition.
    _whileInLocation += Message::Location::Transition::Subscribe(this, &LocationService::OnTransition);
    _whileInLocation += Message::UserLevel::Increased::Subscribe(this, &LocationService::OnLevelIncreased);
  }

  // The camera belongs to the camera service and is not rebuilt with the location, so the logic,
  // settings, bounds and position of the last one must all be replaced here.
  Task<> SetUpCamera(Ref<ILocationMapConfig> map) {
    const auto scrollSettings = co_await TryLoad<CameraScrollSettingsConfig>(map->ScrollSettingsConfigReference());
    const auto zoomSettings = co_await TryLoad<CameraZoomSettingsConfig>(map->ZoomSettingsConfigReference());
    const auto container = Session::Service::Get<ICameraService>()->Container();
    const auto controller = container->GetCameraController();
    controller->SetLogic(_currentLocation->CameraLogic());
    controller->SetSettings(scrollSettings, zoomSettings);
    controller->SetBounds(_currentLocation->WorldBounds());
    // Only X and Y move to the location's origin; the camera keeps its depth. An origin at (10, 4)
    // with the camera at Z -20 gives (10, 4, -20).
    controller->SetPosition({_currentLocation->WorldOrigin().XY(), container->WorldCamera()->Owner()->Position().Z});
  }

  void DestroyLocation() override {
    // Makes a repeated call harmless, as when OnRelease follows a location already taken down.
    if (!_currentLocation) return;
    _previousLoadedLocationConfig = _currentLocationConfig;
    // Published while the location and its config are still set, because the uid is read from the
    // config and listeners may ask for both. Leaving a friend's town is not announced.
    if (_currentLocation->IsSelfLocation())
      Message::Location::Transition::Publish(_currentLocationConfig->Uid(), LocationStateTransition::Exit);

    // Dropped before the config becomes null, which OnTransition reads without a check.
    _whileInLocation.Clear();
    _currentLocation->Release();
    _currentLocationConfig = nullptr;
    // The member is emptied before the scene object is destroyed, so Location() no longer hands
    // out an object on its way out.
    std::exchange(_currentLocation, nullptr)->RootGameObject()->Destroy();
  }

  void OnTransition(const Message::Location::Transition& transition) {
    // The exit from DestroyLocation arrives here too and is ignored, as is entering anything other
    // than a town.
    if (transition.TransitionType == LocationStateTransition::Enter &&
        _currentLocationConfig->GetLocationType() == LocationType::Town)
      EnterTownLocation().Forget();
  }

  Task<> EnterTownLocation() {
    // Taken before the first await, so the checks below refer to the session in which the town was
    // entered, not to a later one.
    const CancellationToken session = Session::Token();
    TakeLevelsUnseen();
    // The list is emptied as it is handed over, so entering the town again does not show the same
    // levels twice.
    if (!_increasedLevelsReport.empty())
      co_await SafeAwait(ShowUserLevelUpPopupsCommand{std::exchange(_increasedLevelsReport, {})}.Execute(), session);
    if (session.IsCancelled()) co_return;
    // What a popup left unclaimed before a restart is listed before it is paid; the town does not wait for that list,
    // which ends with the session.
    ProcessUnreceivedRewardCommand{.SourceActionName = LevelUpSourceAction, .ListsFirst = true}.Execute().Forget();
    // The clock starts anew after the level popups, so the time spent on them does not count as
    // time in the location.
    StartClock();
  }

  // A level whose popup had not come into sight when the game last closed (reached as the window closed, or away from
  // the town) shows it at the first entry, once, with the levels reached away in this session.
  void TakeLevelsUnseen() {
    const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
    if (!levels) return;
    const auto custom = ProfileServiceUtility::GetModel<ICustomModel>();
    for (const int level : levels->TakeLevelsUnseenAtStart()) {
      // Levels outside 2 to LevelCount() get no popup, and their saved mark is removed so that
      // they do not come back. With 50 levels, 1 and 51 are dropped while 2 and 50 stay.
      if (level < 2 || level > levels->LevelCount()) {
        custom->RemoveLevelUnseen(level);
        continue;
      }
      // A level can be both saved as unseen and reported in this session; it is listed once.
      if (std::ranges::find(_increasedLevelsReport, level) == _increasedLevelsReport.end())
        _increasedLevelsReport.push_back(level);
    }
  }

  void OnLevelIncreased(const Message::UserLevel::Increased& increase) {
    // The list is only for levels reached elsewhere, as it is read on entering the town.
    if (LocationUtility::IsInTown()) return;
    _increasedLevelsReport.push_back(increase.Level);
    TellLevelReachedAway(increase.Level).Forget();
  }

  // The level's popup, and the rewards that it pays, wait for the town; the player, who sees the star change where he
  // is, is told at once what it means and where its rewards are.
  static Task<> TellLevelReachedAway(int level) {
    const CancellationToken session = Session::Token();
    const auto xp = co_await ConsumableUtility::TryGetConsumableConfigByUid(Global::Network::TableKeys::XP);
    // The player may have reached the town during the load, where the level's popup speaks for
    // itself.
    if (session.IsCancelled() || LocationUtility::IsInTown()) co_return;
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto anchors = ui ? ui->GetHandler<AnchorsHandler>() : nullptr;
    // Null when the interface, its anchors, the config or the star is not there; the notice is
    // then skipped, while the level stays listed for the town.
    const auto star = anchors && xp ? anchors->GetAnchor(xp) : nullptr;
    if (!Alive(star)) co_return;
    // Starts three units below the star; for level 7 the text's "num" is filled with "7".
    ShowUiFlyingTextCommand("level.up.reached_away", star->Owner()->Position() + Vector3{0, -3, 0},
                            LocalizationTag("num", std::to_string(level)))
        .ClearOfInterface()
        .Execute()
        .Forget();
  }

  void StartClock() { _locationLoadedTime = _timeService->CurrentTime(); }

  using Descriptions = std::vector<Ref<IPermanentExpeditionDescriptionConfig>>;

  std::vector<AssetReference> _chapterConfigReferences;
  std::vector<Ref<IChapterConfig>> _chapterConfigs;
  // A list of pairs and not a map, because the chapters' order decides which expeditions are
  // neighbours.
  std::vector<std::pair<Ref<IChapterConfig>, Descriptions>> _permanentLocationDescriptionConfigs;
  std::map<std::string, LocationConnection> _permanentLocationsConnections;
  // Differs from the map above in how chapters join: here a chapter's last also knows the next
  // chapter's first.
  std::map<std::string, LocationConnection> _permanentLocationsLinkedConnections;
  Ref<ITimeService> _timeService;
  Ref<ILocationsModel> _locationsModel;
  Ref<ILocation> _currentLocation;
  Ref<ILocationConfig> _currentLocationConfig;
  Ref<ILocationConfig> _previousLoadedLocationConfig;
  // Empty from CreateLocation until the clock starts.
  std::optional<DateTime> _locationLoadedTime;
  std::vector<int> _increasedLevelsReport;  // The levels reached away from the town.
  Subscription _entering;
  Subscriptions _whileInLocation;

  // The chapter references are the only stored field; the rest is filled at run time.
  STORED(LocationService, BaseService, _chapterConfigReferences);
};

REGISTER_STORED(LocationService);

std::optional<LocationData> ILocationService::TryGetLocationData(const std::string& locationUid) const {
  const Ref<ILocationModel> model = TryGetLocationModel(locationUid);
  return model ? LocationUtility::GetLocationData(model) : std::nullopt;
}

std::optional<std::string> ILocationService::TryGetPreviousLocation(const std::string& locationUid) const {
  // With the chapters [A, B] and [C, D], C gives B, while A gives nothing.
  const auto previous = GetPermanentLocationConnections(locationUid).first;
  return previous ? std::optional(previous->LocationUid()) : std::nullopt;
}

std::optional<ILocationService::LocationConnection> ILocationService::TryGetLocationConnection(
    const std::string& locationUid) const {
  auto connection = GetPermanentLocationLinkedConnections(locationUid);
  // An expedition that is alone in the whole chain gives nothing, just like an unknown uid.
  return connection.first || connection.second ? std::optional(std::move(connection)) : std::nullopt;
}

namespace {

// Looks only at the outermost chapter: when that one is empty or gone the result is null, and no
// chapter further in is tried.
Ref<IPermanentExpeditionDescriptionConfig> EndOfChain(const ILocationService& service, bool first) {
  const auto& chapters = service.ChapterConfigs();
  if (chapters.empty()) return nullptr;
  const auto chapter = first ? chapters.front() : chapters.back();
  if (!Alive(chapter)) return nullptr;
  const auto descriptions = service.GetPermanentLocationDescriptionConfigs(chapter);
  if (descriptions.empty()) return nullptr;
  return first ? descriptions.front() : descriptions.back();
}

}  // namespace

Ref<IPermanentExpeditionDescriptionConfig> ILocationService::FirstPermanentLocation() const {
  return EndOfChain(*this, true);
}

Ref<IPermanentExpeditionDescriptionConfig> ILocationService::LastPermanentLocation() const {
  return EndOfChain(*this, false);
}

bool ILocationService::IsInExpedition() const {
  const auto type = LocationUtility::GetCurrentLocationType();
  return type == LocationType::PermanentExpedition || type == LocationType::TemporaryExpedition;
}

// False while no location stands, so "not in a friend's town" does not mean "in one's own".
bool ILocationService::IsInFriendsTown() const { return Alive(Location()) && !Location()->IsSelfLocation(); }

std::string ILocationService::GetCurrentLocationUid() const {
  return GetLocationConfig() ? GetLocationConfig()->Uid() : "";
}

Ref<ILocationConfig> ILocationService::GetCurrentLocationConfig() const {
  return GetLocationConfig() ? GetLocationConfig() : Global::Config::TownLocation();
}

Task<std::vector<ConsumableInfo>> ILocationService::GetLocationFinishRewards() const {
  // The cast gives null for the town and between locations, which ends in an empty list.
  const auto config = As<BaseExpeditionLocationConfig>(GetLocationConfig());
  Log::Info(std::string("Is specified cast valid? ") + (config ? "True" : "False"));
  const auto rewards = config ? config->LocationRewards() : nullptr;
  if (!rewards) co_return {};
  // The level is asked for at the time of the call, so the same expedition can pay differently
  // after a level-up.
  if (const auto byLevel = As<LocationFinishRewards>(rewards))
    co_return byLevel->GetFinishRewardsByLevel(co_await GetCurrentLevelCommand{}.Execute());
  // Entries are joined in order and not summed: two rewards of 5 of the same consumable give two
  // entries of 5, not one of 10.
  std::vector<ConsumableInfo> all;
  for (const auto& reward : rewards->Rewards())
    if (reward)
      for (const ConsumableInfo& info : reward->Rewards()) all.push_back(info);
  co_return all;
}

// None while no location stands, as between the one left and the next.
Ref<ILocationGrid> ILocationService::GetLocationGrid(LocationGridType gridType) const {
  const auto location = Location();
  return location ? location->GetLocationGrid(gridType) : nullptr;
}

}  // namespace Tidewell
