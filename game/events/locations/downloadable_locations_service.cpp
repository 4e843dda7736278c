/*
 * Gathers event locations from a list of download modules and fetches the events schedule with
 * retries. OnRun prepares the modules, RequestLocations asks them and joins their answers, and
 * OnRelease lets them go. The module list is the state these three share.
 */
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/schedule/get_events_schedule_command.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/services/content/downloads/location_downloads.h"
#include "game/services/localization/i_localization_service.h"

namespace Tidewell {

// The one place that downloads what the servers say of event locations: each module asks one source, and their
// lists are joined in the modules' order.
class DownloadableLocationsService final : public BaseService, public IDownloadableLocationsService {
public:
  static constexpr Milliseconds REQUEST_RETRY_TIMEOUT{1000};
  static constexpr int REQUEST_RETRIES_COUNT = 3;

  Task<std::vector<Ref<EventLocationData>>> RequestLocations() override {
    // Keeps the service alive while the coroutine is suspended, since the frame holds this
    // reference.
    const Ref<DownloadableLocationsService> self(this);
    std::vector<Task<std::vector<Ref<EventLocationData>>>> downloads;
    for (const auto& module : _downloadLocationsModules) {
      if (!module) continue;
      Log::Info("[DownloadableLocationsService] GetLocations: " + module->TypeName() + ".");
      downloads.push_back(module->GetLocations());
    }
    // This loop just waits. Results are read afterwards in module order, so the joined list does
    // not depend on which download ends first.
    for (auto& download : downloads) co_await Task<>(download);

    std::vector<Ref<EventLocationData>> locations;
    for (const auto& download : downloads) {
      // Result is read from finished downloads alone; one that is not done costs its own locations
      // and leaves the others in the list.
      if (!download.IsDone()) {
        Log::Warning("[DownloadableLocationsService] GetLocations: IsCompleted == false.");
        continue;
      }
      const auto& found = download.Result();
      if (found.empty()) {
        Log::Info("[DownloadableLocationsService] GetLocations: remote locations not found.");
        continue;
      }
      locations.insert(locations.end(), found.begin(), found.end());
      Log::Info("[DownloadableLocationsService] add locations " + EventLocationDataExtensions::Dump(found));
    }
    co_return locations;
  }

  Task<std::optional<EventsScheduleData>> RequestEventsSchedule(std::string scheduleId) override {
    CancellationSource request;
    // The lambda owns a copy of the id and builds a new command at each call, so a retry does not
    // reuse the one that failed. The cancellation source lives in this frame until the call ends.
    co_return co_await TaskUtility::Execute<EventsScheduleData>(
        [scheduleId](CancellationToken) { return GetEventsScheduleCommand(scheduleId).Execute(); },
        REQUEST_RETRIES_COUNT, REQUEST_RETRY_TIMEOUT, request.Token(), LogFailure::Yes);
  }

private:
  Task<> OnRun() override {
    // Localization has to be running before the first module is initialized; the modules then
    // follow one after another, not side by side.
    co_await Session::Service::Run<ILocalizationService>();
    for (const auto& module : _downloadLocationsModules)
      if (module) co_await module->Initialize();
  }

  void OnRelease() override {
    for (const auto& module : _downloadLocationsModules)
      if (module) module->Release();
  }

  // Entries may be null, so each loop over the list checks for that. Their order is the order of
  // the joined locations.
  std::vector<Ref<IDownloadLocationsModule>> _downloadLocationsModules;

  STORED(DownloadableLocationsService, BaseService, _downloadLocationsModules);
};

REGISTER_STORED(DownloadableLocationsService);

}  // namespace Tidewell
