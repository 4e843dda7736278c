#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/providers/base_provider.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/event_handler_type.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class IEventLocationDataAdapter;
class IEventsScheduleModel;
class ILocationModel;
class ILocationsModel;
class LocationLoadingSlot;
class TimerRequestSender;
struct EventScheduleData;

namespace Message::Location {
struct Transition;
namespace Event {
struct Closed;
}  // namespace Event
}  // namespace Message::Location

// Keeps the player's event locations running. At its start it asks the server for the automatic events schedule and
// the downloadable locations, and decides whether the schedule applies; then, every three seconds while the player
// is in the town, it turns the saved locations and the server's into running modules and moves the schedule on.
// Nothing waits for that start: the game loads on while the server answers.
class EventLocationsProvider final : public BaseProvider, public IEventLocationsProvider, public IAssetsHolder {
public:
  static constexpr TimeSpan UPDATE_INTERVAL = Seconds(3);
  // How long a start that the server could not serve waits before it asks again.
  static constexpr TimeSpan RETRY_INTERVAL = Seconds(30);

  const std::vector<Ref<ILocationModule>>& Locations() const override { return _locationModules; }
  Ref<ILocationLoadingHandler> ActiveLocationLoading() const override;
  Ref<IEventsScheduleConfig> EventScheduleConfig() const override { return _eventsScheduleConfig; }
  Ref<ILocationsConfig> LocationsConfig() const override { return _locationsConfig; }
  const std::optional<Tidewell::EventsScheduleData>& EventsScheduleData() const override {
    return _remoteEventsScheduleData;
  }
  Task<Ref<ILocationModule>> StartEventLocation(Ref<EventLocationData> data) override;
  std::pair<bool, Ref<ILocationLoadingHandler>> StartLoadLocation(Tidewell::LocationLoadData data) override;
  Task<> RemovePlayerFromCompetitionRooms() override;
  Task<Ref<IEventLocationDescriptionConfig>> GetLocationDescriptionConfig(std::string locationUid) override;
  using IEventLocationsProvider::GetLocationDescriptionConfig;
  void CompleteEventsSchedule() override {}
  std::vector<AssetUid> GetAssets() const override;

  bool IsInitialized() const { return _eventsIsInitialized; }
  bool ScheduleIsEnabled() const { return _eventsScheduleIsEnabled; }
  const std::vector<Ref<EventLocationData>>& DownloadedLocations() const { return _downloadedLocations; }

  // Cuts the wait of the update loop short.
  void ForceUpdate();
  // One pass of the loop; it does nothing before the start has finished, and builds no module outside the town.
  Task<> UpdateLocations();

  // The modules.
  Ref<ILocationModule> CreateModule(Ref<EventLocationData> data) const;
  Task<Ref<ILocationModule>> TryCreateModule(Ref<EventLocationData> data);
  Ref<ILocationModule> TryCreateBattlePassModule(Ref<EventLocationData> data);
  // Whether the player's state holds an open season, and the first one's uid.
  Task<std::pair<bool, std::string>> CheckStateContainsActiveBattlePass();
  Task<bool> IsDeadlineAchieved(Ref<EventLocationData> data, Ref<ILocationModel> model);
  Task<> TryAddLocationModule(Ref<EventLocationData> data);
  Task<> TryStartLocations(std::vector<Ref<EventLocationData>> locations);
  // A blank id matches any, as does a missing handler type.
  Ref<ILocationModule> FindModule(const std::string& uid, const std::string& id = {},
                                  std::optional<EventHandlerType> handlerType = std::nullopt) const;

  // The schedule.
  Task<> UpdateScheduleState(bool initialUpdate);
  void CloseSchedule();
  bool ScheduleEventsIsCompleted(const ILocationsModel& locations, const std::vector<EventScheduleData>& events) const;
  Task<> TryChangeNextScheduleEvent();
  Task<> TryStartNextScheduleEvent(bool initialUpdate);
  Task<> StartNextScheduleEvent(std::string nextEventUid, std::string nextEventId, bool initialUpdate);
  Task<> StartScheduleEvent(EventScheduleData newEvent, bool startNow, bool initialUpdate);
  // None when the schedule has no events.
  std::optional<std::pair<EventScheduleData, int>> FindNextScheduleEvent() const;
  std::optional<std::pair<EventScheduleData, int>> FindNextScheduleEvent(const std::string& eventUid,
                                                                         const std::string& eventId) const;
  std::optional<std::pair<EventScheduleData, int>> TryFindEventData(const std::string& eventUid,
                                                                    const std::string& eventId) const;
  std::pair<std::optional<EventScheduleData>, Ref<ILocationModel>> FindCurrentScheduleEvent() const;

private:
  Task<> OnRun() override;
  void OnRelease() override;

  Task<> InitializeEventsLogic();
  Task<bool> RequestRemoteData(CancellationToken token);
  Task<> UpdateLoop(CancellationToken token);
  // The server's downloadable locations are asked again at each period of `_eventsRequestTimeout` seconds.
  void StartEventsPoll();
  Task<> UpdateEvents();
  void FilterDownloadedLocations();
  bool EventsTypeIsEnabled(LocationType type) const;
  void TryRemoveObsolete();
  void UpdateUnregisteredLocations();
  void TryUnloadResources();
  void SetCurrentEvent(const EventScheduleData& event, int index);
  void PublishSchedule(EventsScheduleState state);
  int PlayerLevel() const;

  void OnTransition(const Message::Location::Transition& message);
  void OnEventClosed(const Message::Location::Event::Closed& message);

  float _eventsRequestTimeout = 900;
  AssetReference _eventsScheduleConfigReference;
  AssetReference _locationsConfigReference;

  std::vector<Ref<IEventLocationDataAdapter>> _locationDataAdapters;
  Ref<ILocationsModel> _locationsModel;
  Subscriptions _disposable;
  Ref<IEventsScheduleModel> _eventsScheduleModel;
  std::vector<Ref<ILocationModule>> _locationModules;
  std::vector<Ref<ILocationModule>> _unregisteredModules;
  std::vector<Ref<ILocationModule>> _pendingUnregisterModules;
  std::vector<Ref<EventLocationData>> _downloadedLocations;
  std::optional<CancellationSource> _cancellationTokenSource;
  std::optional<CancellationSource> _updateDelayCancellationTokenSource;
  Ref<LocationLoadingSlot> _activeLocationLoading;
  bool _eventsIsInitialized = false;
  std::optional<Tidewell::EventsScheduleData> _remoteEventsScheduleData;
  std::vector<Ref<EventLocationData>> _remoteEvents;
  bool _eventsScheduleIsEnabled = false;
  Ref<TimerRequestSender> _eventsPoll;
  Ref<IEventsScheduleConfig> _eventsScheduleConfig;
  Ref<ILocationsConfig> _locationsConfig;
  bool _locationsIsEnabled = false;
  std::map<std::string, Ref<IEventLocationDescriptionConfig>> _eventsConfigsCache;

  STORED(EventLocationsProvider, BaseProvider, _eventsRequestTimeout, _eventsScheduleConfigReference,
         _locationsConfigReference);
};

}  // namespace Tidewell
