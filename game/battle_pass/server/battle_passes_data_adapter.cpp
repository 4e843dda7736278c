/*
 * Turns the open seasons of the player's battle pass state into event locations. A walk over the
 * stored entries builds each location from its record and the location's description, taking
 * missing times from the downloaded list. Seasons that yield no data are removed from the state
 * after the walk, and the others stay cached for later calls.
 */
#include <optional>

#include "base/text/text.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/events/locations/event_location_data_adapter.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

// Keeps every open season of the player's state running as an event location, even once the feed no longer lists
// it. A stored season that cannot be made into one goes from the state.
class BattlePassesDataAdapter final : public IEventLocationDataAdapter {
public:
  BattlePassesDataAdapter(Ref<IEventLocationsProvider> eventsProvider, std::string releaseTrigger)
      : _releaseTrigger(std::move(releaseTrigger)), _eventsProvider(std::move(eventsProvider)) {}

  bool Adapts(LocationType type) const override { return type == LocationType::BattlePass; }

  // Calls that overlap share one walk of the state.
  Task<std::vector<Ref<EventLocationData>>> GetLocations(std::vector<Ref<EventLocationData>> downloaded) override {
    // An empty cache does not count as an answer: the state is walked again, so a season opened
    // since then is found.
    if (_cache && !_cache->empty()) co_return *_cache;
    if (_walk && !_walk->IsDone()) co_return co_await *_walk;
    _walk = Walk(std::move(downloaded));
    co_return co_await *_walk;
  }

  void InvalidateEventCache(const std::string& uid) override {
    if (!_cache) return;
    const auto found = std::ranges::find_if(*_cache, [&](const auto& data) { return data->Uid == uid; });
    // Erasing the last entry leaves the cache empty, which makes the next GetLocations walk the
    // state again.
    if (found != _cache->end()) _cache->erase(found);
  }

  // A null result does more than skip the season: Walk then removes it from the player's state.
  // Arguments come by value because the coroutine suspends while the description is fetched.
  Task<Ref<EventLocationData>> GetCurrentEventData(std::string uid, Json record, std::string,
                                                   std::vector<Ref<EventLocationData>> downloaded) {
    const Json* location = record.Find("battlePassUID");
    const std::string locationUid = location && location->IsString() ? location->String() : std::string();
    if (IsBlank(locationUid)) {
      Log::Error("[BattlePassesDataAdapter] 'battlePassUid' is null!");
      co_return nullptr;
    }
    const auto provider = Session::Provider::Get<IEventLocationsProvider>();
    const auto description = provider ? co_await provider->GetLocationDescriptionConfig(locationUid) : nullptr;
    if (!description) co_return nullptr;

    const Json* start = record.Find("startTime");
    const Json* end = record.Find("endTime");
    std::optional<int64_t> startTime = start && start->IsInteger() ? std::optional(start->As<int64_t>()) : std::nullopt;
    std::optional<int64_t> endTime = end && end->IsInteger() ? std::optional(end->As<int64_t>()) : std::nullopt;
    // Each time is filled in on its own: a record with a start of 1000 and no end keeps 1000 and
    // takes only the end from the downloaded season. The download is not needed when the record
    // holds both.
    if (!startTime || !endTime) {
      const auto found = std::ranges::find_if(downloaded, [&](const auto& data) { return data && data->Uid == uid; });
      if (found == downloaded.end()) {
        Log::Warning("BattlePassesDataAdapter BattlePassesDataAdapter No tessivo event data for '" + uid + "'");
        co_return nullptr;
      }
      if (!startTime) startTime = (*found)->StartTime.UnixSeconds();
      if (!endTime) endTime = (*found)->EndTime.UnixSeconds();
    }
    const auto data = New<EventLocationData>();
    data->Uid = uid;
    data->Id = locationUid;
    data->Version = 0;
    data->LocationType = LocationType::BattlePass;
    data->StartTime = DateTime::FromUnixSeconds(*startTime);
    data->EndTime = DateTime::FromUnixSeconds(*endTime);
    data->LocationDescriptionConfig = description;
    co_return data;
  }

private:
  Task<std::vector<Ref<EventLocationData>>> Walk(std::vector<Ref<EventLocationData>> downloaded) {
    const auto model = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
    std::vector<std::string> stale;
    _cache.emplace();
    // A copy: a removal below changes the list.
    const IBattlePassStateModel::SeasonEntries entries = model->Entries();
    for (const auto& [uid, record] : entries) {
      // Entries that are not seasons, or are no longer open, are passed over: they are neither
      // cached nor marked for removal.
      if (!BattlePassStateKeys::IsSeasonKey(uid) || !BattlePassStateKeys::IsOpen(record)) continue;
      if (auto data = co_await GetCurrentEventData(uid, record, _releaseTrigger, downloaded))
        _cache->push_back(std::move(data));
      else
        stale.push_back(uid);
    }
    for (const auto& uid : stale) model->RemoveSeason(uid);
    co_return *_cache;
  }

  std::string _releaseTrigger;
  // Weak, because a strong reference back to the owner would form a cycle that keeps both alive.
  Weak<IEventLocationsProvider> _eventsProvider;  // Its owner.
  std::optional<std::vector<Ref<EventLocationData>>> _cache;
  // Kept as a member so that a later caller can await the walk in progress; it is replaced only
  // once done.
  std::optional<Task<std::vector<Ref<EventLocationData>>>> _walk;
};

REGISTER_EVENT_LOCATION_DATA_ADAPTER(BattlePassesDataAdapter, 20);

}  // namespace Tidewell
