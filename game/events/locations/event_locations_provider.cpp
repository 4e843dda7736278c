/*
 * Runs the player's event locations from start to release and holds the state shared by the
 * schedule and module code. OnRun prepares adapters, models and subscriptions, then lets
 * InitializeEventsLogic continue by itself: it loads configs, fetches server data, settles whether
 * the schedule applies and starts UpdateLoop and the poll. The poll refreshes the downloaded list
 * through UpdateEvents, and the loop turns that list and the adapters' records into modules
 * through UpdateLocations. A closed event goes the other way: its message queues the module, and a
 * later pass retires and releases it. Until _eventsIsInitialized is set, both update paths return
 * at once.
 */
#include "game/events/locations/event_locations_provider.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/downloadable_locations_messages.h"
#include "game/events/locations/event_location_data_adapter.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/locations/location_loading_handler.h"
#include "game/events/schedule/events_messages.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/events/schedule/i_events_schedule_model.h"
#include "game/location/config/global_features_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/config/locations_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/lifecycle/locations_is_enables.h"
#include "game/location/modules/i_location_module.h"
#include "game/network/channels/timer_request_sender.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_data_provider.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {
namespace {

constexpr char LOG_NAME[] = "EventLocationsProvider";
constexpr char DEBUG_SCHEDULE_KEY[] = "events_schedule_enabled";

void LoadingStep(const char* step, bool done) {
  Message::Other::GameLoadingStep::Publish("BlockerTesting", step, done);
}

}  // namespace

// Null until the first StartLoadLocation has created the slot, and again after the release has
// dropped it.
Ref<ILocationLoadingHandler> EventLocationsProvider::ActiveLocationLoading() const {
  return _activeLocationLoading ? _activeLocationLoading->Active() : nullptr;
}

// The slot is created on the first request and reused until the release, so later requests meet
// the same slot and it can tell whether a load is already active.
std::pair<bool, Ref<ILocationLoadingHandler>> EventLocationsProvider::StartLoadLocation(
    Tidewell::LocationLoadData data) {
  if (!_activeLocationLoading) _activeLocationLoading = New<LocationLoadingSlot>();
  return _activeLocationLoading->StartLoadLocation(Ref<IEventLocationsProvider>(this), std::move(data));
}

// An unset reference gives an empty list rather than an invalid uid.
std::vector<AssetUid> EventLocationsProvider::GetAssets() const {
  if (!_eventsScheduleConfigReference.IsSet()) return {};
  return {AssetUid(_eventsScheduleConfigReference)};
}

int EventLocationsProvider::PlayerLevel() const { return CurrentUserLevel(); }

// The lists are cleared before anything is started, so a second run does not begin with the
// modules of an earlier one. The token source must exist before InitializeEventsLogic is called,
// because that method reads it in its first line.
Task<> EventLocationsProvider::OnRun() {
  LoadingStep("EventLocationsProviderInitializing", false);
  _cancellationTokenSource.emplace();
  _locationModules.clear();
  _unregisteredModules.clear();
  _pendingUnregisterModules.clear();
  _locationDataAdapters = EventLocationDataAdapters::CreateAll(Ref<IEventLocationsProvider>(this), ReleaseTrigger());
  _eventsScheduleModel = ProfileServiceUtility::GetModel<IEventsScheduleModel>();
  _locationsModel = ProfileServiceUtility::GetModel<ILocationsModel>();
  // Cancellation is the normal end when the provider is released during the start, so it passes
  // silently; other exceptions are logged. A failure before _eventsIsInitialized is set means that
  // neither the loop nor the poll starts.
  Await(InitializeEventsLogic(), nullptr, [](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const CancelledError&) {
    } catch (const std::exception& failure) {
      Log::Error(Format("[{}] Initialization failed: {}", LOG_NAME, failure.what()));
    }
  });
  _disposable += Message::Location::Transition::Subscribe(this, &EventLocationsProvider::OnTransition, 0);
  _disposable += Message::Location::Event::Closed::Subscribe(this, &EventLocationsProvider::OnEventClosed, 0);
  // A finished season asks the feeds again, so that the next one follows without waiting for the next request.
  _disposable += Message::DownloadableLocations::ForceUpdate::Subscribe(this, [this] { UpdateEvents().Forget(); }, 0);
  // This marks the end of the set-up in this method, not the arrival of the server's data, which
  // may still be awaited.
  LoadingStep("EventLocationsProviderInitializing", true);
  co_return;
}

// Subscriptions and the poll go first, so no message or timer starts new work while the rest is
// taken down. The token sources are moved out of their fields before they are cancelled, so code
// that runs during the cancel finds the fields already empty. The module lists are emptied in the
// same way before their modules are released.
void EventLocationsProvider::OnRelease() {
  _disposable = {};
  if (const auto poll = std::exchange(_eventsPoll, nullptr)) poll->Dispose();
  if (_cancellationTokenSource) std::exchange(_cancellationTokenSource, std::nullopt)->Cancel();
  if (_updateDelayCancellationTokenSource) std::exchange(_updateDelayCancellationTokenSource, std::nullopt)->Cancel();
  for (const auto& module : std::exchange(_locationModules, {})) module->Release();
  for (const auto& module : std::exchange(_unregisteredModules, {})) module->Release();
  _pendingUnregisterModules.clear();
  _locationDataAdapters.clear();
  _downloadedLocations.clear();
  _remoteEvents.clear();
  _eventsConfigsCache.clear();
  _eventsScheduleModel = nullptr;
  _locationsModel = nullptr;
  _locationsConfig = nullptr;
  _eventsScheduleConfig = nullptr;
  _activeLocationLoading = nullptr;
  _eventsIsInitialized = false;
  _eventsScheduleIsEnabled = false;
}

// Order matters here: the configs come before the server request, which needs the schedule id from
// one of them, and the schedule is settled before the lists are cleaned, because both clean-ups
// read _eventsScheduleIsEnabled. The loop and the poll start last, on complete state.
Task<> EventLocationsProvider::InitializeEventsLogic() {
  const CancellationToken token = _cancellationTokenSource->Token();
  _locationsConfig = co_await Load<ILocationsConfig>(_locationsConfigReference, ReleaseTrigger());
  _eventsScheduleConfig = co_await Load<IEventsScheduleConfig>(_eventsScheduleConfigReference, ReleaseTrigger());
  co_await Session::Provider::TryRun<IAbTestDataProvider>();
  // EventsTypeIsEnabled later reads the start level from this provider and counts a missing one as
  // level 0.
  co_await Session::Provider::TryRun<IUserLevelProvider>();
  _locationsIsEnabled = co_await LocationsIsEnables().Execute();

  // A server that cannot be reached now is asked again later, until both lists have come.
  while (!co_await RequestRemoteData(token)) {
    // A false result means that the wait was cancelled by the release, so the start ends without
    // touching the models.
    if (!co_await TaskUtility::CancellationDelay(RETRY_INTERVAL, token)) co_return;
  }

  // A non-zero value lets an automatic schedule be created below the minimum user level; the
  // conditions on activity, start time and state still hold.
  const int debugSwitch = Preferences::GetInt(DEBUG_SCHEDULE_KEY, 0);
  const int level = PlayerLevel();
  const EventsScheduleState state = _eventsScheduleModel->State();
  const EventsScheduleType type = _eventsScheduleModel->Type();
  const Tidewell::EventsScheduleData& remote = *_remoteEventsScheduleData;
  const DateTime now = ITimeService::Now();
  // An individual schedule that is already running goes on whatever the server says about activity
  // or start time; just its events are refreshed.
  if (state == EventsScheduleState::Started && type == EventsScheduleType::Individual) {
    _eventsScheduleIsEnabled = true;
    _eventsScheduleModel->SetEvents(remote.Events);
  } else if (remote.IsActive && now >= remote.StartTime &&
             (state == EventsScheduleState::Closed || state == EventsScheduleState::Idle) &&
             (debugSwitch != 0 || level >= _eventsScheduleConfig->MinUserLevel())) {
    // A new automatic schedule needs an active remote one whose start time has come, and a saved
    // state of Closed or Idle. For example, a Closed schedule with a start time an hour ago and a
    // player at the minimum level becomes Created here, and UpdateScheduleState below can move it
    // to Started in the same start.
    std::string line = Format("[{}] Auto schedule '{}' start: events = ", LOG_NAME, remote.Id);
    for (const auto& event : remote.Events.value_or(std::vector<EventScheduleData>{}))
      line += "[Id:'" + event.Id + "',Uid:'" + event.Uid + "'";
    Log::Info(line + "]");
    // The id is stored before the publish further down, because PublishSchedule takes it from the
    // model.
    _eventsScheduleModel->SetId(remote.Id);
    _eventsScheduleModel->SetType(EventsScheduleType::IndividualAuto);
    _eventsScheduleModel->SetState(EventsScheduleState::Created);
    PublishSchedule(EventsScheduleState::Created);
    _eventsScheduleIsEnabled = true;
    _eventsScheduleModel->SetEvents(remote.Events);
  } else {
    // In the remaining cases the saved state decides: Created or Started carries on with the new
    // events, while Closed or Idle leaves the schedule off.
    _eventsScheduleIsEnabled = state == EventsScheduleState::Created || state == EventsScheduleState::Started;
    if (_eventsScheduleIsEnabled) _eventsScheduleModel->SetEvents(remote.Events);
  }

  // This must follow the decision above, since saved events of the Individual handler are spared
  // while the schedule is enabled.
  TryRemoveObsolete();
  co_await UpdateScheduleState(true);
  _eventsIsInitialized = true;
  Log::Info(Format("[{0}] Schedule('{1}' -> '{2}'): type = {3}, state = {4}", LOG_NAME, _eventsScheduleModel->Id(),
                   _eventsScheduleIsEnabled ? "True" : "False", EnumName(_eventsScheduleModel->Type()),
                   EnumName(_eventsScheduleModel->State())));
  _downloadedLocations = _remoteEvents;
  FilterDownloadedLocations();
  UpdateLoop(token).Forget();
  StartEventsPoll();
}

// Returns true once both the schedule and the locations are held; on false the caller waits and
// calls again.
Task<bool> EventLocationsProvider::RequestRemoteData(CancellationToken token) {
  const auto service = Session::Service::TryGet<IDownloadableLocationsService>();
  if (!service) {
    Log::Warning(Format("[{}] The downloadable locations service is missing.", LOG_NAME));
    co_return false;
  }
  // A schedule that has come is kept. If the schedule arrives and the locations then fail, the
  // next try 30 seconds later asks for the locations alone.
  if (!_remoteEventsScheduleData) {
    const auto schedule =
        co_await SafeAwait(service->RequestEventsSchedule(_eventsScheduleConfig->AutoScheduleId()), token);
    if (token.IsCancelled()) co_return false;  // the session ended meanwhile
    // Two layers are tested: the request itself may fail, or it may succeed and carry no schedule.
    if (!schedule || !*schedule) {
      Log::Error(Format("[{}] The events schedule could not be had; asking again later.", LOG_NAME));
      co_return false;
    }
    _remoteEventsScheduleData = **schedule;
  }
  const auto locations = co_await SafeAwait(service->RequestLocations(), token);
  if (token.IsCancelled()) co_return false;
  // Just a failed request counts as a failure; an empty list is a valid answer and lets the start
  // go on.
  if (!locations) {
    Log::Error(Format("[{}] The downloadable locations could not be had; asking again later.", LOG_NAME));
    co_return false;
  }
  _remoteEvents = *locations;
  co_return true;
}

// The first pass runs without a wait. The wait gets its own source linked to the main token, so
// ForceUpdate can end a single wait while the release ends the wait and the loop together.
Task<> EventLocationsProvider::UpdateLoop(CancellationToken token) {
  while (!token.IsCancelled()) {
    if (LocationUtility::GetCurrentLocationType() == LocationType::Town) {
      // A pass that fails is logged and the next one runs as usual; only the release ends the loop.
      if (!co_await SafeAwait(UpdateLocations(), token) && token.IsCancelled()) co_return;
    }
    _updateDelayCancellationTokenSource = CancellationSource::Linked(token);
    const CancellationToken wait = _updateDelayCancellationTokenSource->Token();
    co_await TaskUtility::CancellationDelay(UPDATE_INTERVAL, wait);
    _updateDelayCancellationTokenSource.reset();
  }
}

// Works while the loop is waiting. During a pass there is no source to cancel, so the call changes
// nothing and the usual wait follows that pass.
void EventLocationsProvider::ForceUpdate() {
  if (_updateDelayCancellationTokenSource) _updateDelayCancellationTokenSource->Cancel();
}

// An earlier poll is disposed first, so two never run side by side. The default of 900 seconds
// becomes 900,000 milliseconds, or a quarter of an hour.
void EventLocationsProvider::StartEventsPoll() {
  if (const auto poll = std::exchange(_eventsPoll, nullptr)) poll->Dispose();
  _eventsPoll = New<TimerRequestSender>(
      std::chrono::duration_cast<Milliseconds>(FromSeconds(static_cast<double>(_eventsRequestTimeout))));
  // The handler holds a weak reference, so the poll does not keep the provider alive; once the
  // provider is gone it returns an empty task.
  _eventsPoll->UpdateRequestHandlers(std::vector<TimerRequestSender::TaskHandler>{
      [self = Weak<EventLocationsProvider>(this)] { return self.Lock() ? self.Lock()->UpdateEvents() : Task<>(); }});
  _eventsPoll->Start();
}

Task<> EventLocationsProvider::UpdateEvents() {
  if (!_eventsIsInitialized || !_cancellationTokenSource) co_return;
  const auto service = Session::Service::TryGet<IDownloadableLocationsService>();
  if (!service) co_return;
  const auto locations = co_await SafeAwait(service->RequestLocations(), _cancellationTokenSource->Token());
  // A failed or cancelled request leaves the previous list in use until a later one succeeds.
  if (!locations) co_return;
  _downloadedLocations = *locations;
  FilterDownloadedLocations();
  // Wakes the loop so that the new list is used now and not at the end of the current wait.
  ForceUpdate();
}

Task<> EventLocationsProvider::UpdateLocations() {
  if (!_eventsIsInitialized) co_return;
  // This clean-up comes before the town check, so a direct call from elsewhere still removes old
  // records and releases closed modules.
  TryRemoveObsolete();
  UpdateUnregisteredLocations();
  FilterDownloadedLocations();
  if (LocationUtility::GetCurrentLocationType() != LocationType::Town) co_return;

  // Copies are used because the awaits below can let UpdateEvents replace the list, or the release
  // clear the adapters, in the middle of the walk.
  const std::vector<Ref<EventLocationData>> downloaded = _downloadedLocations;
  std::vector<Ref<EventLocationData>> locations;
  for (const auto& adapter : std::vector(_locationDataAdapters)) {
    // Null records and decorations are skipped, and a record that two adapters return is added
    // once. The server's records are appended after these.
    for (const auto& data : co_await adapter->GetLocations(downloaded))
      if (data && data->LocationType != LocationType::DecorationLocation &&
          std::ranges::find(locations, data) == locations.end())
        locations.push_back(data);
  }
  locations.insert(locations.end(), downloaded.begin(), downloaded.end());
  co_await TryStartLocations(std::move(locations));
  if (_eventsScheduleIsEnabled) co_await UpdateScheduleState(false);
  Message::Location::Event::LocationsUpdated::Publish();
}

// What is dropped here comes back only with a new server list, which UpdateEvents filters again.
// The method also runs in each pass, because records expire and saved models change between
// requests.
void EventLocationsProvider::FilterDownloadedLocations() {
  // A record is read only when the server's list names it.
  for (const auto& model : _locationsModel->LocationModels()) {
    const auto found =
        std::ranges::find_if(_downloadedLocations, [&](const auto& data) { return data->Uid == model->Uid(); });
    if (found != _downloadedLocations.end() && model->EventIsLocal()) _downloadedLocations.erase(found);
  }
  const DateTime now = ITimeService::Now();
  // The end time is exclusive: a record ending at 12:00 is dropped at 12:00 exactly. While the
  // schedule is enabled it supplies the temporary expeditions itself, so downloaded ones are kept
  // just for the CalendarSpecial handler.
  std::erase_if(_downloadedLocations, [&](const Ref<EventLocationData>& data) {
    return !EventsTypeIsEnabled(data->LocationType) ||
           (data->LocationType == LocationType::TemporaryExpedition && _eventsScheduleIsEnabled &&
            data->HandlerType != EventHandlerType::CalendarSpecial) ||
           now >= data->EndTime;
  });
}

// Just temporary expeditions are gated. They need the locations config, the enabled flag and a
// start level that reaches the config's minimum; without a level provider the level is 0.
bool EventLocationsProvider::EventsTypeIsEnabled(LocationType type) const {
  if (type != LocationType::TemporaryExpedition) return true;
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  const int startLevel = levels ? levels->StartGameLevelCount() : 0;
  return _locationsConfig && startLevel >= _locationsConfig->MinEventStartLevelOnSession() && _locationsIsEnabled;
}

// Looks at saved events in the Idle state, leaving out the town, battle passes, unknown uids and
// types that are not events. A record with a blank client version is removed whatever its end
// time; the others are closed once their end time is reached, unless the running schedule owns
// them.
void EventLocationsProvider::TryRemoveObsolete() {
  const DateTime now = ITimeService::Now();
  for (const auto& model : _locationsModel->LocationModels()) {
    if (model->EventState() != LocationState::Idle) continue;
    if (model->Uid() == Global::TOWN_LOCATION_UID) continue;
    const auto event = GlobalFeaturesExtensions::TryGetEvent(model->Uid());
    if (!event) continue;
    const LocationType type = event->GetLocationType();
    if (type == LocationType::BattlePass || !IsEvent(type)) continue;
    if (IsBlank(model->ClientVersion())) {
      LocationUtility::Remove(*_locationsModel, event->Uid());
      continue;
    }
    if (model->HandlerType() == EventHandlerType::Individual && _eventsScheduleIsEnabled) continue;
    if (model->EndTime() > now) continue;
    LocationUtility::CloseCompletely(model);
  }
}

// Second step of retiring a module: those queued by OnEventClosed leave the active list here, and
// TryUnloadResources releases them when it can.
void EventLocationsProvider::UpdateUnregisteredLocations() {
  for (const auto& module : std::exchange(_pendingUnregisterModules, {})) {
    _unregisteredModules.push_back(module);
    std::erase(_locationModules, module);
  }
  TryUnloadResources();
}

void EventLocationsProvider::TryUnloadResources() {
  if (_unregisteredModules.empty()) return;
  const Ref<ILocationModule> current = LocationUtility::GetCurrentLocation();
  // Walking from the back keeps the indices still to be visited valid after an erase: with three
  // modules, removing index 2 leaves 0 and 1 in place. The location the player is in is skipped
  // and tried again in the next pass.
  for (size_t index = _unregisteredModules.size(); index-- > 0;) {
    const Ref<ILocationModule> module = _unregisteredModules[index];
    if (module == current) continue;
    module->Release();
    _unregisteredModules.erase(_unregisteredModules.begin() + static_cast<ptrdiff_t>(index));
  }
}

// Entering any location wakes the loop, which itself checks for the town, so a return there is
// served without the rest of the wait.
void EventLocationsProvider::OnTransition(const Message::Location::Transition& message) {
  if (message.TransitionType == LocationStateTransition::Enter) ForceUpdate();
}

// The module is merely queued and stays in the active list until the next pass. A repeated message
// for the same event does not queue it twice, and a message without data is ignored.
void EventLocationsProvider::OnEventClosed(const Message::Location::Event::Closed& message) {
  if (!message.Data) return;
  for (const auto& adapter : _locationDataAdapters) adapter->InvalidateEventCache(message.Data->Uid);
  if (const auto module = FindModule(message.Data->Uid))
    if (std::ranges::find(_pendingUnregisterModules, module) == _pendingUnregisterModules.end())
      _pendingUnregisterModules.push_back(module);
}

void EventLocationsProvider::PublishSchedule(EventsScheduleState state) {
  Message::Events::Schedule::Publish(_eventsScheduleModel->Id(), state);
}

REGISTER_STORED(EventLocationsProvider);

}  // namespace Tidewell
