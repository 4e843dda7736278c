/*
 * Moves the events schedule through its states and chooses, prepares and starts its events one
 * after another. UpdateScheduleState is the entry point, called once during the start and then
 * after each town pass while the schedule is enabled. The schedule model holds the progress: the
 * current event with its index, and the prepared next event, whose location record waits as
 * Disabled until the current one is over. FindNextScheduleEvent picks from the model's list and
 * wraps round at its end, SetCurrentEvent records the choice, and StartScheduleEvent writes the
 * location record and, outside the start, builds the module.
 */
#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/version/version_utility.h"
#include "game/events/locations/event_locations_provider.h"
#include "game/events/schedule/events_messages.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/events/schedule/i_events_schedule_model.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

constexpr char LOG_NAME[] = "EventLocationsProvider";

}  // namespace

// The flag initialUpdate is true for the call made during the start; StartScheduleEvent then
// writes the location record without building a module.
Task<> EventLocationsProvider::UpdateScheduleState(bool initialUpdate) {
  if (!_eventsScheduleIsEnabled) co_return;
  const Ref<IEventsScheduleModel> model = _eventsScheduleModel;
  const int level = PlayerLevel();
  const EventsScheduleState state = model->State();
  // A server schedule that turned inactive does not cut a running event short; it just keeps a
  // Created schedule from starting and closes the automatic one after its current event.
  const bool remoteActive = _remoteEventsScheduleData && _remoteEventsScheduleData->IsActive;

  if (state == EventsScheduleState::Created) {
    if (model->Type() == EventsScheduleType::Individual || !remoteActive) {
      CloseSchedule();
      co_return;
    }
    // The schedule stays Created here, so later passes test the level and the type again until
    // both allow it.
    if (level < _eventsScheduleConfig->MinUserLevel() || !EventsTypeIsEnabled(LocationType::TemporaryExpedition))
      co_return;
    model->SetStartedTime(ITimeService::Now());
    model->SetState(EventsScheduleState::Started);
    model->SetEvents(_remoteEventsScheduleData->Events);
    model->SetEventUid("");
    model->SetEventId("");
    model->SetNextEventUid("");
    model->SetNextEventId("");
    model->SetEventDuration(0);
    // With -1 as the index, FindNextScheduleEvent begins at the first event of the list.
    model->SetEventIndex(-1);
    PublishSchedule(EventsScheduleState::Started);
    Log::Info(Format("[{0}] Events schedule: state = {1}", LOG_NAME, EnumName(EventsScheduleState::Started)));
    auto next = FindNextScheduleEvent();
    if (!next) co_return;
    // A first event that already has a location record is taken as current without being reset,
    // and the following one is started. With events A, B and C and a record for A, A is noted at
    // index 0 and then B is started at index 1.
    if (_locationsModel->TryGetLocationModel(next->first.Uid)) {
      SetCurrentEvent(next->first, next->second);
      next = FindNextScheduleEvent();
    }
    if (next) co_await StartNextScheduleEvent(next->first.Uid, next->first.Id, initialUpdate);
    co_return;
  }

  if (state == EventsScheduleState::Started && model->Type() == EventsScheduleType::IndividualAuto) {
    // Runs first, so that a prepared event which no longer fits the list is gone before the code
    // below relies on it.
    co_await TryChangeNextScheduleEvent();
    const auto [current, location] = FindCurrentScheduleEvent();
    if (current && location && location->EventState() != LocationState::Closed &&
        location->EventState() != LocationState::Completed) {
      // The next event is prepared in the last stretch of the current one. With an end at 12:00
      // and an end duration of one hour, this begins just after 11:00.
      if (ITimeService::Now() > location->EndTime() - _eventsScheduleConfig->EndDuration()) {
        const std::string preparedId = model->NextEventId();
        const std::string preparedUid = model->NextEventUid();
        std::optional<std::pair<EventScheduleData, int>> taken;
        // Nothing prepared yet means the next in the list; a prepared event without a location
        // record is set up again; a prepared one that has its record leaves taken empty, so it is
        // not reset in each pass.
        if (IsBlank(preparedId) || IsBlank(preparedUid))
          taken = FindNextScheduleEvent();
        else if (!LocationUtility::TryGet(*_locationsModel, preparedUid, preparedId))
          taken = FindNextScheduleEvent(preparedUid, preparedId);
        // The same island next under another id would be reset in the middle of its run: it is set up once the
        // current run is over.
        if (taken && taken->first.Uid != current->Uid) {
          model->SetNextEventId(taken->first.Id);
          model->SetNextEventUid(taken->first.Uid);
          co_await StartScheduleEvent(taken->first, false, initialUpdate);
        }
      }
      co_return;
    }
    // Reached when there is no current event, its record is missing, or it is Closed or Completed.
    if (remoteActive)
      co_await TryStartNextScheduleEvent(initialUpdate);
    else
      CloseSchedule();
    co_return;
  }

  if (state == EventsScheduleState::Started && model->Type() == EventsScheduleType::Individual) {
    if (ScheduleEventsIsCompleted(*_locationsModel, model->Events())) CloseSchedule();
  }
}

// Clearing the flag also makes UpdateScheduleState return at once from now on, and lets downloaded
// temporary expeditions through the filter again.
void EventLocationsProvider::CloseSchedule() {
  _eventsScheduleIsEnabled = false;
  _eventsScheduleModel->SetState(EventsScheduleState::Closed);
  PublishSchedule(EventsScheduleState::Closed);
}

// An event without a matching record counts as completed, and so does an empty list. With A Closed
// and B without a record the result is true; with A still Idle it is false.
bool EventLocationsProvider::ScheduleEventsIsCompleted(const ILocationsModel& locations,
                                                       const std::vector<EventScheduleData>& events) const {
  std::vector<Ref<ILocationModel>> matching;
  for (const auto& model : locations.LocationModels())
    if (std::ranges::any_of(events,
                            [&](const auto& event) { return event.Uid == model->Uid() && event.Id == model->Id(); }))
      matching.push_back(model);
  return std::ranges::all_of(events, [&](const EventScheduleData& event) {
    const auto found = std::ranges::find_if(matching, [&](const auto& model) { return model->Uid() == event.Uid; });
    return found == matching.end() || (*found)->EventState() == LocationState::Closed ||
           (*found)->EventState() == LocationState::Completed;
  });
}

// Compares the prepared event with the one the list would give now and drops it when they differ,
// for example after the start has stored a new list. The record and the module are closed too, so
// the new choice can be prepared afresh.
Task<> EventLocationsProvider::TryChangeNextScheduleEvent() {
  const std::string preparedId = _eventsScheduleModel->NextEventId();
  const std::string preparedUid = _eventsScheduleModel->NextEventUid();
  if (IsBlank(preparedId) || IsBlank(preparedUid)) co_return;
  const auto next = FindNextScheduleEvent();
  if (next && next->first.Id == preparedId && next->first.Uid == preparedUid) co_return;
  // No events at all drop the prepared one too.
  Log::Info(Format("[{}] Auto schedule '{}' Events changed ({}-{}).", LOG_NAME,
                   _remoteEventsScheduleData ? _remoteEventsScheduleData->Id : "", next ? next->first.Id : "",
                   next ? next->first.Uid : ""));
  _eventsScheduleModel->SetNextEventId("");
  _eventsScheduleModel->SetNextEventUid("");
  if (const auto module = FindModule(preparedUid, preparedId, EventHandlerType::Individual)) {
    // The location is closed before the module leaves the list and is released, so it is still
    // usable while it closes.
    co_await module->CloseLocation();
    std::erase(_locationModules, module);
    module->Release();
  }
  if (const auto location = LocationUtility::TryGet(*_locationsModel, preparedUid, preparedId)) {
    LocationUtility::CloseCompletely(location);
  }
}

// A prepared event whose record is still Disabled is switched to Idle and becomes current, without
// its record being written again. Otherwise the prepared keys are cleared and the next event of
// the list is started from scratch.
Task<> EventLocationsProvider::TryStartNextScheduleEvent(bool initialUpdate) {
  const std::string preparedId = _eventsScheduleModel->NextEventId();
  const std::string preparedUid = _eventsScheduleModel->NextEventUid();
  if (const auto prepared = TryFindEventData(preparedUid, preparedId)) {
    const auto location = LocationUtility::TryGet(*_locationsModel, preparedUid, preparedId);
    if (location && location->EventState() == LocationState::Disabled) {
      location->SetEventState(LocationState::Idle);
      SetCurrentEvent(prepared->first, prepared->second);
      _eventsScheduleModel->SetNextEventId("");
      _eventsScheduleModel->SetNextEventUid("");
      co_return;
    }
  }
  const auto next = FindNextScheduleEvent();
  _eventsScheduleModel->SetNextEventId("");
  _eventsScheduleModel->SetNextEventUid("");
  if (next) co_await StartNextScheduleEvent(next->first.Uid, next->first.Id, initialUpdate);
}

// The strings are taken by value, so they live in the coroutine and do not depend on the caller's
// temporaries across an await.
Task<> EventLocationsProvider::StartNextScheduleEvent(std::string nextEventUid, std::string nextEventId,
                                                      bool initialUpdate) {
  const auto event = FindNextScheduleEvent(nextEventUid, nextEventId);
  if (!event) co_return;
  // The event becomes current before it is started. If the start gives up for lack of a config and
  // no record has these keys, the next pass finds no location for the current event and moves on
  // to the one after it.
  SetCurrentEvent(event->first, event->second);
  Log::Info("[EventLocationsProvider] Event-Next['" + event->first.Uid + "'-'" + event->first.Id + "'] ...");
  co_await StartScheduleEvent(event->first, true, initialUpdate);
}

// Writes a fresh record for the event. With startNow its times are set and it is Idle; without it
// the record is Disabled and waits for TryStartNextScheduleEvent.
Task<> EventLocationsProvider::StartScheduleEvent(EventScheduleData newEvent, bool startNow, bool initialUpdate) {
  const DateTime now = ITimeService::Now();
  const std::string id = newEvent.Id;
  const std::string uid = newEvent.Uid;
  // An event that already has a module is left alone. The initial update skips this test and
  // rewrites the record.
  if (!initialUpdate && FindModule(uid, id, EventHandlerType::Individual)) co_return;
  Log::Info("[EventLocationsProvider] Event['" + uid + "'-'" + id + "'] starting|restarting...");
  const auto config = co_await GetLocationDescriptionConfig(uid);
  if (!config) {
    Log::Error("[EventLocationsProvider] Location('" + uid + "'). Location config not found!");
    co_return;
  }
  const Ref<ILocationModel> model = co_await _locationsModel->GetOrCreateLocationModel(uid);
  // The old contents are cleared first, since the same location can return in a later round;
  // clearing after the setters would lose the new values.
  LocationUtility::ClearCompletely(model);
  model->SetLocationState(LocationState::Idle);
  // TryRemoveObsolete removes Idle event records with a blank client version, so this value keeps
  // the new one.
  model->SetClientVersion(VersionUtility::FullVersion());
  model->SetLocationType(config->GetLocationType());
  model->SetId(id);
  model->SetVersion(0);
  model->SetHandlerType(EventHandlerType::Individual);
  model->SetDuration(Seconds(newEvent.Duration));
  ProfileServiceUtility::GetModel<IConsumablesModel>()->DropConsumables(uid);
  if (startNow) {
    model->SetStartedTime(now);
    // The duration is in seconds: 86,400 ends the event one day after the time read at the top of
    // the method.
    model->SetEndTime(now + Seconds(newEvent.Duration));
    model->SetEventState(LocationState::Idle);
  } else {
    model->SetEventState(LocationState::Disabled);
  }
  if (!initialUpdate) {
    const auto module = CreateModule(LocationUtility::CreateEventLocationData(config, model));
    if (!module) {
      Log::Error("[EventLocationsProvider] Location('" + uid + "'). Module creating error!");
      co_return;
    }
    // The module is listed before the await, so another call that comes in meanwhile finds it
    // through FindModule and does not build a second one.
    _locationModules.push_back(module);
    co_await module->Initialize();
    module->TryStartLocation().Forget();
  }
  Log::Info(Format("[{0}] Event['{1}'-'{2}'][modules-{3}] started|restarted.", LOG_NAME, uid, id,
                   initialUpdate ? "True" : "False"));
}

// Returns the event after the current one together with its index. With three events, index 0
// gives 1, and index 2 gives 3, which wraps to 0. A stored index outside the list, such as 5 after
// the list has shrunk to three, starts again at 0.
std::optional<std::pair<EventScheduleData, int>> EventLocationsProvider::FindNextScheduleEvent() const {
  const std::vector<EventScheduleData> events = _eventsScheduleModel->Events();
  // With no events there is nothing to start; the callers then start nothing.
  if (events.empty()) return std::nullopt;
  const int count = static_cast<int>(events.size());
  const int index = _eventsScheduleModel->EventIndex();
  int candidate = 0;
  if (index >= 0 && index < count) {
    candidate = index + 1;
    // The list may have shifted since the index was stored. If A was current at index 0 and the
    // list is now X, A, B, then index 1 is A again, so B at index 2 is taken.
    if (candidate < count && events[candidate].Uid == _eventsScheduleModel->EventUid() &&
        events[candidate].Id == _eventsScheduleModel->EventId())
      candidate = index + 2;
  }
  if (candidate >= count) candidate = 0;
  return std::pair{events[candidate], candidate};
}

// The wanted event wins if the list still holds it; otherwise the ordinary next one is used.
std::optional<std::pair<EventScheduleData, int>> EventLocationsProvider::FindNextScheduleEvent(
    const std::string& eventUid, const std::string& eventId) const {
  if (auto found = TryFindEventData(eventUid, eventId)) return found;
  return FindNextScheduleEvent();
}

// Uid and id must both match, since the same location can appear under several ids; the first
// match gives the index.
std::optional<std::pair<EventScheduleData, int>> EventLocationsProvider::TryFindEventData(
    const std::string& eventUid, const std::string& eventId) const {
  const std::vector<EventScheduleData> events = _eventsScheduleModel->Events();
  for (size_t index = 0; index < events.size(); ++index)
    if (events[index].Id == eventId && events[index].Uid == eventUid)
      return std::pair{events[index], static_cast<int>(index)};
  return std::nullopt;
}

// The event is rebuilt from the stored fields and not looked up in the list, so it is still found
// after the list has changed. Its location may be null, which callers must check.
std::pair<std::optional<EventScheduleData>, Ref<ILocationModel>> EventLocationsProvider::FindCurrentScheduleEvent()
    const {
  const std::string id = _eventsScheduleModel->EventId();
  const std::string uid = _eventsScheduleModel->EventUid();
  if (IsBlank(id) || IsBlank(uid)) return {std::nullopt, nullptr};
  EventScheduleData current{.Uid = uid, .Id = id, .Duration = _eventsScheduleModel->EventDuration()};
  return {current, LocationUtility::TryGet(*_locationsModel, uid, id)};
}

// The index must be the event's position in the model's list, because FindNextScheduleEvent counts
// on from it.
void EventLocationsProvider::SetCurrentEvent(const EventScheduleData& event, int index) {
  _eventsScheduleModel->SetEventId(event.Id);
  _eventsScheduleModel->SetEventUid(event.Uid);
  _eventsScheduleModel->SetEventDuration(event.Duration);
  _eventsScheduleModel->SetEventIndex(index);
}

}  // namespace Tidewell
