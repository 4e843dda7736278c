/*
 * Answers questions about event locations, such as when they start and end and whether the player
 * may enter, by weighing the schedule's data against the player's saved state. Most checks let a
 * started module through first, then compare server time or user level, with GetEndTime as the
 * common source for the end. EventLocationsDataAdapter at the bottom works the other way round: it
 * walks the saved models and rebuilds location data for unfinished runs that are missing from the
 * known list.
 */
#include "game/events/locations/event_locations_extensions.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/event_location_data_adapter.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

Ref<ILocationModel> ModelOf(const Ref<ILocationModule>& module) {
  return module ? As<ILocationModel>(module->Model()) : nullptr;
}

// Unlike ModelOf, this takes no null: the module, its data and the description config must be
// there.
const IEventLocationDescriptionConfig& DescriptionOf(const Ref<ILocationModule>& module) {
  return *module->Data()->LocationDescriptionConfig;
}

}  // namespace

TimeSpan EventLocationsExtensions::GetEventDuration() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto config = provider ? provider->EventScheduleConfig() : nullptr;
  // The schedule loads later than the first questions may come, so a missing provider or config
  // yields a fixed length instead of an error.
  return config ? config->EventDuration() : TimeSpan(Days(7));
}

TimeSpan EventLocationsExtensions::GetEndDuration() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto config = provider ? provider->EventScheduleConfig() : nullptr;
  return config ? config->EndDuration() : TimeSpan(Days(1));
}

namespace EventLocationsExtensions {

std::vector<Ref<ILocationModule>> GetLocations(const IEventLocationsProvider& provider,
                                               const std::function<bool(const Ref<ILocationModule>&)>& predicate) {
  std::vector<Ref<ILocationModule>> found;
  for (const auto& module : provider.Locations())
    if (!predicate || predicate(module)) found.push_back(module);
  return found;
}

Ref<ILocationModule> GetLocation(const IEventLocationsProvider& provider, const std::string& uid,
                                 const std::function<bool(const Ref<ILocationModule>&)>& isOfType) {
  for (const auto& module : provider.Locations()) {
    if (isOfType && !isOfType(module)) continue;
    const auto& data = module->Data();
    if (!data) continue;
    if (data->LocationType == LocationType::UnderWater && !module->IsStarted()) continue;
    if (IsBlank(uid) || data->Uid == uid) return module;
  }
  return nullptr;
}

bool IsStarted(const Ref<IEventLocationModule>& module) { return module && module->IsStarted(); }

LocationState GetLocationState(const Ref<IEventLocationModule>& module) {
  return module ? module->GetLocationState() : LocationState::Idle;
}

DateTime GetEventStartTime(const Ref<IEventLocationModule>& module) {
  // The minimum date stands for "unknown". As the end time has the same fallback,
  // IsAvailableByTime finds no moment that lies between them and answers false.
  return module && module->Data() ? module->Data()->StartTime : DateTime::Min();
}

DateTime GetEventEndTime(const Ref<IEventLocationModule>& module) {
  return module && module->Data() ? module->Data()->EndTime : DateTime::Min();
}

DateTime GetStartTime(const Ref<ILocationModule>& module) {
  if (!module || !module->Data()) return DateTime::Min();
  const auto model = ModelOf(module);
  // Once the location has left Idle, the saved start counts, which may differ from the scheduled
  // one.
  return model && model->GetLocationState() != LocationState::Idle ? model->StartedTime() : module->Data()->StartTime;
}

// The module and its data must not be null here, although GetStartTime accepts both.
DateTime GetEndTime(const Ref<ILocationModule>& module) {
  const EventLocationData& data = *module->Data();
  const auto model = ModelOf(module);
  if (!model) return data.EndTime;
  // Comes before the saved end time, because a completed individual run is extended from the
  // scheduled end. With an end phase of one day, a run due to end on day 7 at noon closes on day 8
  // at noon.
  if (data.HandlerType == EventHandlerType::Individual && model->EventState() == LocationState::Completed)
    return data.EndTime + GetEndDuration();
  if (model->GetLocationState() != LocationState::Idle) return model->EndTime();
  return data.EndTime;
}

bool IsInLoading(const IEventLocationsProvider& provider) {
  const auto loading = provider.ActiveLocationLoading();
  return loading && !loading->IsCompleted();
}

bool IsAvailableByTime(const Ref<IEventLocationModule>& module) {
  if (IsStarted(module)) return true;
  const DateTime now = ITimeService::Now();
  // The start belongs to the window and the end does not: a run from 10:00 to 12:00 is available
  // at 10:00 sharp, but no longer at 12:00.
  return now >= GetEventStartTime(module) && now < GetEventEndTime(module);
}

bool IsAvailableByLevel(const Ref<IEventLocationModule>& module) {
  // A started run stays available whatever the level. One that has not started needs its data and
  // config, since DescriptionOf reads them unchecked.
  return IsStarted(module) || CurrentUserLevel() >= DescriptionOf(module).MinStartLevel();
}

bool IsAvailableByMinLevel(const Ref<IEventLocationModule>& module) {
  return IsStarted(module) || CurrentUserLevel() >= DescriptionOf(module).MinAvailableLevel();
}

bool IsFirstLoad(const Ref<IEventLocationModule>& module) {
  const auto model = ModelOf(module);
  // No model, or one still Idle, means that the player's map has not begun yet.
  return !model || model->GetLocationState() == LocationState::Idle;
}

bool CanBeLoaded(const Ref<IEventLocationModule>& module) {
  // IsStarted has to stand first: it answers false for a null module, which GetEndTime could not
  // take.
  return IsStarted(module) && ITimeService::Now() < GetEndTime(module);
}

bool IsAvailableToLoad(const Ref<IEventLocationModule>& module) {
  if (IsStarted(module)) return true;
  if (CurrentUserLevel() < DescriptionOf(module).MinAvailableLevel()) return false;
  const EventLocationData& data = *module->Data();
  const DateTime now = ITimeService::Now();
  // For shared events the end time alone decides, so one that has not begun yet is offered too.
  // The rules below are for individual runs, which may depend on a parent.
  if (data.HandlerType != EventHandlerType::Individual) return now < GetEndTime(module);
  if (IsBlank(data.ParentId)) return true;
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const auto parent = locations ? LocationUtility::TryGet(*locations, "", data.ParentId) : nullptr;
  // A parent with no saved state does not hold the run back, while one that is saved but still
  // Idle does.
  if (!parent) return true;
  if (parent->EventState() == LocationState::Idle) return false;
  // The run opens when the parent's saved end is less than one end phase away. With a parent that
  // ends on day 10 at noon and a phase of one day, that is just after noon on day 9.
  return now > parent->EndTime() - GetEndDuration();
}

// Shares its boundary with CanBeLoaded: at the exact end time the location is expired and can no
// longer be loaded.
bool IsExpired(const Ref<ILocationModule>& module) { return ITimeService::Now() >= GetEndTime(module); }

// Knows the listed end alone, not the saved state. For a completed individual run it can therefore
// say expired while the overload for modules still says no, until the end phase is over.
bool IsExpired(const EventLocationData& data) { return ITimeService::Now() >= data.EndTime; }

}  // namespace EventLocationsExtensions

// Brings back the runs that the player's state holds and the server no longer lists, so that they play to their end.
class EventLocationsDataAdapter final : public IEventLocationDataAdapter {
public:
  // The registration macro passes a provider and a trigger to the adapter it makes, so the
  // constructor takes both, though this adapter has no use for the second.
  EventLocationsDataAdapter(Ref<IEventLocationsProvider> provider, std::string) : _provider(std::move(provider)) {}

  Task<std::vector<Ref<EventLocationData>>> GetLocations(std::vector<Ref<EventLocationData>> known) override {
    std::vector<Ref<EventLocationData>> found;
    const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
    // The strong reference lasts for the whole coroutine, so the provider cannot go away between
    // the waits below. If it is already gone, the answer is an empty list.
    const Ref<IEventLocationsProvider> provider = _provider.Lock();
    if (!locations || !provider) co_return found;
    for (const auto& model : locations->LocationModels()) {
      // Uid and id must both match. If the server lists a new run "a2" of the same uid, the saved
      // run "a1" counts as not listed and is brought back unless it is closed.
      const bool listed = std::ranges::any_of(
          known, [&](const auto& data) { return data->Uid == model->Uid() && data->Id == model->Id(); });
      if (listed || model->EventState() == LocationState::Closed) continue;
      if (auto data = co_await CreateLocationData(model, provider)) found.push_back(std::move(data));
    }
    co_return found;
  }

  static Task<Ref<EventLocationData>> CreateLocationData(Ref<ILocationModel> model,
                                                         Ref<IEventLocationsProvider> provider) {
    // The town has a saved model like the others but is no event, so it is left out before a
    // config is requested.
    if (model->Uid() == Global::TOWN_LOCATION_UID) co_return nullptr;
    const auto config = co_await provider->GetLocationDescriptionConfig(model->Uid());
    if (!config) co_return nullptr;
    co_return LocationUtility::CreateEventLocationData(config, model);
  }

private:
  // Weak, because the provider keeps the adapters; a strong reference back would keep both alive
  // for good.
  Weak<IEventLocationsProvider> _provider;
};

// Adapters are asked lowest rank first, so rank 0 puts this one ahead of those with a higher rank.
REGISTER_EVENT_LOCATION_DATA_ADAPTER(EventLocationsDataAdapter, 0);

}  // namespace Tidewell
