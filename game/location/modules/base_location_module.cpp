/*
 * Carries an event location through its life: preparing its record and config, starting, entering,
 * completing, closing and stopping. Starts, closes, map changes and transitions run as steps of
 * one operations queue, so that they follow one another instead of mixing at their awaits. The
 * stored location model holds the lasting state, while _isStarted says whether this module is
 * running at present. OnInitialize has to come first, since it creates the queue and finds the
 * services that the later steps use, and OnRelease lets all of that go.
 */
#include "game/location/modules/base_location_module.h"

#include <utility>

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/core/version/version_utility.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/preloading/i_preloading_service.h"
#include "game/services/content/skins/skin_assets_module.h"
#include "game/services/content/skins/skin_configs.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/packs/localization_pack_config.h"

namespace Tidewell {
namespace {

// Keeps what a step of the queue answers for the one who queued it.
Task<> KeepResult(Task<bool> step, std::shared_ptr<bool> result) { *result = co_await step; }

// Turns a step with an answer into the plain task that the queue is given; KeepResult serves the
// callers who need the answer.
Task<> Ignore(Task<bool> step) { co_await step; }

}  // namespace

LocationModuleCore::LocationModuleCore(Ref<EventLocationData> eventLocationData, std::string releaseTrigger)
    : ReleaseTrigger(std::move(releaseTrigger)), _eventData(std::move(eventLocationData)) {}

// Before initialization and after release there is no record, and the location then reads as Idle.
LocationState LocationModuleCore::GetLocationState() const {
  return _locationModel ? _locationModel->GetLocationState() : LocationState::Idle;
}

Ref<IModel> LocationModuleCore::Model() const { return _locationModel; }

Task<> LocationModuleCore::OnInitialize() {
  _currentOperationType = OperationType::Default;
  OperationsQueue = New<AwaitableOperationQueue>();
  DownloadableLocationsService = Session::Service::TryGet<IDownloadableLocationsService>();
  ProfileService = Session::Service::TryGet<IProfileService>();
  TimeService = Session::Service::TryGet<ITimeService>();
  LocalizationService = Session::Service::TryGet<ILocalizationService>();
  PreloadingService = Session::Service::TryGet<IPreloadingService>();
  QuestsService = Session::Service::TryGet<IQuestsService>();
  EventLocationsProvider = Session::Provider::TryGet<IEventLocationsProvider>();
  _locationsModel = ProfileService->GetModel<ILocationsModel>();

  // On a first initialization the record is not fetched yet, so _locationModel is still null
  // during this call.
  co_await OnPreInitializeModule();
  _locationModel = co_await _locationsModel->GetOrCreateLocationModel(_eventData->Uid);

  // What the record lacks comes from the event.
  if (!_locationModel->GetLocationType())
    _locationModel->SetLocationType(Global::Config::Location::TryDetermineLocationType(_eventData->Uid));
  // Second choice: the type worked out from the uid wins, and the event's own type is used when
  // that gave none.
  if (!_locationModel->GetLocationType()) _locationModel->SetLocationType(_eventData->LocationType);
  if (!_locationModel->HandlerType()) _locationModel->SetHandlerType(_eventData->HandlerType);
  if (IsBlank(_locationModel->ClientVersion())) _locationModel->SetClientVersion(VersionUtility::FullVersion());
  // The flag is only raised here: an event that is not local leaves a flag already in the record
  // as it is.
  if (_eventData->IsLocal) _locationModel->SetEventIsLocal(true);
  if (IsBlank(_locationModel->Id()) && !IsBlank(_eventData->Id)) _locationModel->SetId(_eventData->Id);
  if (IsBlank(_locationModel->ParentId()) && !IsBlank(_eventData->ParentId))
    _locationModel->SetParentId(_eventData->ParentId);
  // Unlike the fields filled only when blank, a non-zero duration overwrites the stored one, so a
  // changed event duration takes hold at the next initialization.
  if (_eventData->Duration) _locationModel->SetDuration(_eventData->Duration);

  co_await OnInitializeModule();

  // Subscribing comes after the record and services are ready, so no handler runs without them.
  // The clearing first keeps a repeated initialization from subscribing twice.
  Disposable.Clear();
  Disposable += Message::Location::Transition::Subscribe(this, &LocationModuleCore::OnTransition, 0);
  Disposable += Message::Location::Switch::Subscribe(this, &LocationModuleCore::OnSwitch, 0);
  OnSubscribe();
}

// A config that cannot be loaded does not stop the initialization: GetLocationConfig logs it, and
// DoTryStartLocation asks for it again.
Task<> LocationModuleCore::OnPreInitializeModule() {
  co_await GetLocationConfig(_eventData->Uid);
  if (_locationConfig && AssetReferenceIsValid(_locationConfig->LocalizationPack()) && LocalizationService) {
    LocalizationPack = co_await Load<LocalizationPackConfig>(_locationConfig->LocalizationPack());
    // The pack stays in a member so that OnReleaseModule can take back the same locales that were
    // added here.
    co_await LocalizationService->AddLocales(LocalizationPack);
  }
}

void LocationModuleCore::OnReleaseModule() {
  if (LocalizationService && LocalizationPack) LocalizationService->RemoveLocales(LocalizationPack).Forget();
}

void LocationModuleCore::OnRelease() {
  _onStartEvent.Clear();
  _onCompleteEvent.Clear();
  // Has to run before the services are dropped below, since it needs LocalizationService to remove
  // the locales.
  OnReleaseModule();
  // The member is emptied before the queue is disposed, so whatever runs during the disposal finds
  // no queue and adds no step.
  if (const auto queue = std::exchange(OperationsQueue, nullptr)) queue->Dispose();
  StopTimers();
  Disposable.Clear();
  ProfileService = nullptr;
  TimeService = nullptr;
  LocalizationService = nullptr;
  PreloadingService = nullptr;
  DownloadableLocationsService = nullptr;
  EventLocationsProvider = nullptr;
  _locationConfig = nullptr;
  _locationModel = nullptr;
  _locationsModel = nullptr;
}

// Answers at once while the loaded config is alive, so it can be called before each use. A config
// of the wrong type counts as not found, and the member is set only on success, which lets a later
// call try again.
Task<bool> LocationModuleCore::GetLocationConfig(std::string locationUid) {
  if (Alive(_locationConfig)) co_return true;
  const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(locationUid, ReleaseTrigger).Execute();
  if (found.IsValid && IsConfigOfType(found.Config)) {
    _locationConfig = found.Config;
    co_return true;
  }
  Log::Error("[" + TypeName() + "] Error to start '" + ConfigTypeName() + "' location: " + locationUid + "!");
  co_return false;
}

// The guarded operations: each waits for its own step on the queue, and a second of the same kind is refused.

Task<bool> LocationModuleCore::TryStartLocation() {
  if (_currentOperationType == OperationType::Starting) co_return false;
  // Set before the wait, because a second call can arrive while this one is suspended.
  _currentOperationType = OperationType::Starting;
  // The step holds its own share of the result, so it can write its answer whatever becomes of
  // this coroutine. The value stays false when there is no queue.
  const auto result = std::make_shared<bool>(false);
  if (OperationsQueue)
    co_await OperationsQueue->Execute(Bind(this, [this, result] { return KeepResult(DoTryStartLocation(), result); }));
  _currentOperationType = OperationType::Default;
  co_return *result;
}

Task<> LocationModuleCore::CloseLocation() {
  if (_currentOperationType == OperationType::Closing) co_return;
  _currentOperationType = OperationType::Closing;
  // Forced, so the end time is not consulted; CanCloseLocation still is.
  if (OperationsQueue) co_await OperationsQueue->Execute(Bind(this, [this] { return Ignore(TryCloseLocation(true)); }));
  _currentOperationType = OperationType::Default;
}

// Starting and closing.

Task<bool> LocationModuleCore::DoTryStartLocation() {
  // For a running location the call becomes a check of its end time: true while it goes on, false
  // when this very call closed it.
  if (_isStarted) co_return !co_await TryCloseLocation(false);
  // A record marked Closed is not started again, whatever dates the event data brings.
  if (_locationModel->GetLocationState() == LocationState::Closed) co_return false;
  if (!Alive(_locationConfig) && !co_await GetLocationConfig(_eventData->Uid)) co_return false;

  const LocationAction action = co_await GetLocationAction(_locationConfig, _locationModel);
  if (action == LocationAction::Idle) co_return false;
  if (action == LocationAction::Close) {
    co_await TryCloseLocation(true);
    co_return false;
  }

  // Set before the closing check below, because TryCloseLocation refuses a location that is not
  // started.
  _isStarted = true;
  // This puts the event's end time into an Idle record, so it must precede the check that compares
  // the time with it.
  if (_locationModel->GetLocationState() == LocationState::Idle)
    co_await OnPreStartLocation(_locationConfig, _locationModel, _eventData);
  // An event that is over by now closes before it draws a map.
  if (co_await TryCloseLocation(false)) co_return false;
  // A first start prepares the map and announces the event. A record already Started or Completed
  // skips this and goes straight to OnStartModule, which runs in both cases, so progress on the
  // map is kept.
  if (_locationModel->GetLocationState() == LocationState::Idle) {
    co_await OnStartLocation(_locationConfig, _locationModel, _eventData);
    Message::Location::Event::Started::Publish(_locationConfig);
    _onStartEvent.Invoke(Ref<ILocationModule>(this));
  }
  co_await OnStartModule(_locationConfig, _locationModel);
  Message::Location::Event::ModuleStarted::Publish(_locationConfig, Ref<IEventLocationModule>(this));
  // Matters for a record that was Completed earlier: its close timer is set up again, since the
  // timer itself is not stored.
  StartTimers();
  co_return true;
}

// Answers true only when this call stopped the location. Force passes over the end time alone: a
// module that is not started or that CanCloseLocation holds back stays as it is even then. A
// record already marked Closed needs neither force nor an expired end.
Task<bool> LocationModuleCore::TryCloseLocation(bool force) {
  if (!_isStarted) co_return false;
  if (!CanCloseLocation(_locationConfig, _locationModel)) co_return false;
  if (_locationModel->GetLocationState() == LocationState::Closed) {
    co_await StopWithClosedRecord();
    co_return true;
  }
  if (!force && !IsEndTimeExpired(_locationConfig, _locationModel)) co_return false;

  // Set before OnCloseLocation marks the record Closed, so that StopWithClosedRecord, should it
  // run afterwards, does not announce the same close again.
  _isCloseAnnounced = true;
  StopTimers();
  co_await OnCloseLocation(_locationConfig, _locationModel);
  Message::Location::Event::Closed::Publish(_eventData);
  co_await OnStopModule(_locationConfig, _locationModel);
  Message::Location::Event::ModuleStopped::Publish(_locationConfig, Ref<IEventLocationModule>(this));
  // Cleared after both messages, so their listeners still find the module started.
  _isStarted = false;
  co_return true;
}

// For a record that was marked Closed outside TryCloseLocation. OnCloseLocation is skipped, so
// neither its clearing of the record nor its trip to the town takes place.
Task<> LocationModuleCore::StopWithClosedRecord() {
  _isStarted = false;
  StopTimers();
  // Reads the old value and sets the flag in one go: the first call gets false and announces, a
  // later one gets true and ends here.
  if (std::exchange(_isCloseAnnounced, true)) co_return;
  Message::Location::Event::Closed::Publish(_eventData);
  co_await OnStopModule(_locationConfig, _locationModel);
  Message::Location::Event::ModuleStopped::Publish(_locationConfig, Ref<IEventLocationModule>(this));
}

// Lets every start go ahead, without looking at the config or the record. An Idle answer would
// make DoTryStartLocation return false with nothing changed.
Task<LocationModuleCore::LocationAction> LocationModuleCore::GetLocationAction(Ref<ILocationConfig>,
                                                                               Ref<ILocationModel>) {
  co_return LocationAction::Start;
}

// The end itself counts as expired: for an end at 12:00:00.000 this is false at 11:59:59.999 and
// true at 12:00:00.000. The time comes from the record, not from the event data.
bool LocationModuleCore::IsEndTimeExpired(Ref<ILocationConfig>, Ref<ILocationModel> locationModel) const {
  return TimeService->CurrentTime() >= locationModel->EndTime();
}

Task<> LocationModuleCore::OnPreStartLocation(Ref<ILocationConfig>, Ref<ILocationModel> locationModel,
                                              Ref<EventLocationData> eventLocationData) {
  // The state is tested here as well as by the caller, so an event arriving with another date
  // cannot move the end of a location already under way.
  if (locationModel->GetLocationState() == LocationState::Idle) locationModel->SetEndTime(eventLocationData->EndTime);
  co_return;
}

Task<> LocationModuleCore::OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                           Ref<EventLocationData> eventLocationData) {
  co_await FreshStart{.AnyMapWithoutStartMaps = true,
                      .TakesVersion = FreshStart::Version::SetWhenUnset,
                      .Kept = FreshMap::Keeps::Nothing}
      .Apply(locationConfig, locationModel, eventLocationData);
}

Task<> LocationModuleCore::OnCloseLocation(Ref<ILocationConfig>, Ref<ILocationModel> locationModel) {
  LocationUtility::ClearCompletely(locationModel);
  // Set after the clearing, so that the clearing cannot undo it. From here on DoTryStartLocation
  // refuses this record.
  locationModel->SetLocationState(LocationState::Closed);
  // Not awaited, so the closing step does not stay on the queue while the town load is being
  // arranged.
  LoadTownCommand{}.Execute().Forget();
  co_return;
}

// The close timer of a completed location.

void LocationModuleCore::StartTimers() {
  // Keeps a single timer: without the stop, a repeated start would replace _closeTimer and leave
  // the earlier one unreleased.
  StopTimers();
  if (_isStarted) OnStartTimers();
}

void LocationModuleCore::StopTimers() { OnStopTimers(); }

void LocationModuleCore::OnStartTimers() {
  // A location still in play gets no timer. If its end passes, it is closed by a later check, such
  // as the one on arrival in the town.
  if (_locationModel->GetLocationState() == LocationState::Completed) StartCloseTimer();
}

void LocationModuleCore::StartCloseTimer() {
  if (!_locationModel) return;
  // A timer ends 1 ms before its date; this one ends at the end time itself, when the close can take place.
  _closeTimer = Timer::Create(_locationModel->EndTime() + 1ms, AutoStart::No);
  // Subscribed before the start, so that a timer whose date has already passed cannot complete
  // unheard.
  _closeTimerCompletion = _closeTimer->CompletedEvent.Subscribe(this, &LocationModuleCore::OnCloseTimerCompleted);
  _closeTimer->Start();
}

void LocationModuleCore::OnStopTimers() {
  // The member is emptied before the release, so a repeated stop finds nothing to release.
  if (const auto timer = std::exchange(_closeTimer, nullptr)) timer->Release();
}

void LocationModuleCore::OnCloseTimerCompleted(Ref<Timer>) {
  StopTimers();
  if (!OperationsQueue) return;
  // The timer can complete in the middle of another operation, so the close takes its turn on the
  // queue instead of running here.
  OperationsQueue->Execute(Bind(this, [this] { return CloseOnTimer(); })).Forget();
}

// A close refused after the end has passed, for instance by CanCloseLocation, sets no new timer:
// that one would be due at once and repeat without pause.
Task<> LocationModuleCore::CloseOnTimer() {
  // A close that finds the end not yet reached waits for it again.
  if (!co_await TryCloseLocation(false) && _isStarted && !IsEndTimeExpired(_locationConfig, _locationModel))
    StartTimers();
}

// Not forced, so it is harmless to call at any time before the end. Nobody waits for it, and its
// answer is dropped.
void LocationModuleCore::QueueCloseLocation() {
  if (OperationsQueue)
    OperationsQueue->Execute(Bind(this, [this] { return Ignore(TryCloseLocation(false)); })).Forget();
}

// Goes by the logic that is alive in the session and its type, not by the record: a Started
// location answers false while no logic is alive.
bool LocationModuleCore::LocationIsLoaded() const {
  const auto logic = Session::Provider::TryGet<ILocationLogicProvider>();
  return Alive(logic) && IsLogicOfType(logic);
}

// Following the player from location to location.

void LocationModuleCore::OnTransition(const Message::Location::Transition& message) {
  if (!_isStarted) return;
  DoLocationTransitionSafe(message.LocationUid, message.TransitionType).Forget();
}

Task<> LocationModuleCore::DoLocationTransitionSafe(std::string locationUid, LocationStateTransition transition) {
  if (!OperationsQueue) co_return;
  // The step keeps copies of the uid and the transition, since it may run after the message that
  // brought them is gone.
  co_await OperationsQueue->Execute(
      Bind(this, [this, locationUid, transition] { return HandleLocationTransition(locationUid, transition); }));
}

Task<> LocationModuleCore::HandleLocationTransition(std::string locationUid, LocationStateTransition transition) {
  // Tested again because the step runs later than the message, and a close queued ahead of it may
  // have stopped the module by then.
  if (!_isStarted) co_return;
  if (_locationConfig && locationUid == _locationConfig->Uid()) {
    // Only the entry counts: the Load that LoadLocationCommand announces for the same uid passes
    // without effect.
    if (transition == LocationStateTransition::Enter) {
      co_await ActivateLocationSkins(_locationConfig);
      co_await OnLocationMapEnter(_locationConfig, _locationModel);
    }
  } else if (locationUid == Global::Config::TownLocation()->Uid() && transition == LocationStateTransition::Enter) {
    // Coming home is when an event that ran out during play gets closed; one with time left goes
    // on.
    QueueCloseLocation();
  }
}

// The counterpart of the activation on entry: the skins go when the player leaves this location
// for another. An empty previous uid names no location, so nothing is taken down.
void LocationModuleCore::OnSwitch(const Message::Location::Switch& message) {
  if (!_isStarted || !OperationsQueue) return;
  if (!message.PreviousLocationUid.empty() && message.PreviousLocationUid == _eventData->Uid)
    OperationsQueue->Execute(Bind(this, [this] { return DeactivateLocationSkins(_locationConfig); })).Forget();
}

// The skins are loaded one at a time, so the list keeps the order of the config.
Task<std::vector<Ref<SkinsConfig>>> LocationModuleCore::GetLocationSkins(Ref<ILocationConfig> locationConfig) const {
  std::vector<Ref<SkinsConfig>> skins;
  for (const auto& reference : locationConfig->LocationSkins()) skins.push_back(co_await Load<SkinsConfig>(reference));
  co_return skins;
}

namespace {

Ref<ISkinAssetsModule> TrySkinsModule() {
  const auto resources = Session::Service::TryGet<IResourcesService>();
  return resources ? resources->SkinsModule() : nullptr;
}

}  // namespace

Task<> LocationModuleCore::ActivateLocationSkins(Ref<ILocationConfig> locationConfig) {
  const auto skins = co_await GetLocationSkins(locationConfig);
  if (skins.empty()) co_return;
  if (const auto module = TrySkinsModule()) co_await module->Activate(SkinsConfigs(skins.begin(), skins.end()), true);
}

Task<> LocationModuleCore::DeactivateLocationSkins(Ref<ILocationConfig> locationConfig) {
  const auto skins = co_await GetLocationSkins(locationConfig);
  if (skins.empty()) co_return;
  if (const auto module = TrySkinsModule()) co_await module->Deactivate(SkinsConfigs(skins.begin(), skins.end()), true);
}

// True means that the load was asked for, not that it began: the provider can still refuse it, and
// that answer is not passed on.
bool LocationModuleCore::TryLoadLocation(const std::string& locationMapUid,
                                         std::function<void(Ref<ILocationModel>)> onUpdate) {
  if (!_isStarted || !_locationConfig) return false;
  OnStartLoadingLocation();
  LoadLocationCommand(_locationConfig->Uid(), locationMapUid, std::move(onUpdate)).Execute().Forget();
  return true;
}

// The map: entered, completed, closed.

Task<bool> LocationModuleCore::TryCompleteLocationMap() {
  // Each call gets a step of its own, with no refusal of repeats as in TryStartLocation. The state
  // test in OnLocationMapComplete keeps a second one from announcing again.
  const auto result = std::make_shared<bool>(false);
  if (OperationsQueue)
    co_await OperationsQueue->Execute(
        Bind(this, [this, result] { return KeepResult(OnTryCompleteLocationMap(), result); }));
  co_return *result;
}

Task<bool> LocationModuleCore::TryCloseLocationMap(bool startLoadNext) {
  const auto result = std::make_shared<bool>(false);
  if (OperationsQueue)
    co_await OperationsQueue->Execute(
        Bind(this, [this, result, startLoadNext] { return KeepResult(OnTryCloseLocationMap(startLoadNext), result); }));
  co_return *result;
}

Task<bool> LocationModuleCore::OnTryCompleteLocationMap() {
  if (!_isStarted || !LocationIsLoaded()) co_return false;
  const bool result = co_await OnLocationMapComplete(_locationConfig, _locationModel);
  // Completion is what makes the close timer due, and the timers started with the module found the
  // record not yet Completed, so they are started again here.
  if (_locationModel->GetLocationState() == LocationState::Completed) StartTimers();
  co_return result;
}

Task<bool> LocationModuleCore::OnLocationMapComplete(Ref<ILocationConfig> locationConfig,
                                                     Ref<ILocationModel> locationModel) {
  const LocationState state = locationModel->GetLocationState();
  // A repeated completion changes nothing and still answers true, so the answer does not tell
  // whether this call was the one that completed the map.
  if (state == LocationState::Idle || state == LocationState::Started) {
    locationModel->SetLocationState(LocationState::Completed);
    _onCompleteEvent.Invoke(Ref<ILocationModule>(this));
    Message::Location::Completed::Publish(locationConfig->LocationDescriptionConfig());
  }
  co_return true;
}

Task<bool> LocationModuleCore::OnTryCloseLocationMap(bool startLoadNext) {
  if (!_isStarted || !LocationIsLoaded()) co_return false;
  const bool result = co_await OnCloseLocationMap(_locationConfig, _locationModel);
  // Comes after the close, so the load finds the fresh map already on the record.
  if (result && startLoadNext) co_await OnReloadLocationMap();
  co_return result;
}

Task<bool> LocationModuleCore::OnCloseLocationMap(Ref<ILocationConfig> locationConfig,
                                                  Ref<ILocationModel> locationModel) {
  const LocationState state = locationModel->GetLocationState();
  // This ends the map and not the event: the module stays started, and the message differs from
  // the Event::Closed of TryCloseLocation. An Idle record is left as it is, with true as the
  // answer.
  if (state == LocationState::Started || state == LocationState::Completed) {
    co_await FreshMap{}.PutOn(locationModel);
    Message::Location::Closed::Publish(locationConfig->Uid());
  }
  co_return true;
}

// Started without waiting, so the queue is free to take the transitions that this load sends back
// to the module.
Task<> LocationModuleCore::OnReloadLocationMap() {
  LoadLocationCommand(_locationConfig->Uid()).Execute().Forget();
  co_return;
}

Task<bool> LocationModuleCore::OnLocationMapEnter(Ref<ILocationConfig> locationConfig,
                                                  Ref<ILocationModel> locationModel) {
  // Only the first entry moves the record to Started and announces it. A return to a Started or
  // Completed location changes nothing, so a completed map does not fall back to being in play.
  if (locationModel->GetLocationState() == LocationState::Idle) {
    locationModel->SetLocationState(LocationState::Started);
    Message::Location::Started::Publish(locationConfig->Uid());
  }
  co_return true;
}

}  // namespace Tidewell
