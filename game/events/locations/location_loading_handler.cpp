/*
 * Runs one location load from request to finish and lets no second one start meanwhile. The slot
 * refuses a request, or makes a handler and runs it. The handler loads the config, finds or starts
 * the module, settles the map and the stored version, runs the load processes and then completes.
 * Callers wait on its task source, which answers with the module, or with null after a failure.
 */
#include "game/events/locations/location_loading_handler.h"

#include "base/async/scope_guard.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/processes/context.h"
#include "game/core/processes/processes_config.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/loading/place_loads.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

// Kept weak: the provider holds the slot and the slot holds this handler, so a strong reference
// here would close a ring.
LocationLoadingHandler::LocationLoadingHandler(Ref<IEventLocationsProvider> provider, Tidewell::LocationLoadData data)
    : _locationLoadData(std::move(data)), _locationProvider(provider) {}

Task<Ref<ILocationModule>> LocationLoadingHandler::WaitCompletion() { return _completionSource.GetTask(); }

void LocationLoadingHandler::Complete(Ref<ILocationModule> module) {
  // The first answer stands. The module and the flag are set before the source completes, so a
  // waiter that resumes at once already sees them.
  if (_isCompleted) return;
  _module = module;
  _isCompleted = true;
  _completionSource.Complete(std::move(module));
}

Task<> LocationLoadingHandler::Start() {
  // A load that fails leaves its waiters with no module.
  ScopeGuard failed([source = _completionSource] { source.Complete(Ref<ILocationModule>()); });

  const Ref<IEventLocationsProvider> provider = _locationProvider.Lock();
  const auto locationService = LocationUtility::Service();
  std::string uid = _locationLoadData.LocationUid;
  const std::string mapUid = _locationLoadData.LocationMapUid;
  Log::Info("Start loading location: '" + uid + "'");

  Ref<ILocationModule> module = EventLocationsExtensions::GetLocation(*provider, uid);

  const auto config = co_await LoadLocationConfigCommand<ILocationConfig>(uid).Execute();
  const std::string previousUid = locationService->GetCurrentLocationUid();
  const LocationType type = config->GetLocationType();
  Log::Info("Loading location type: '" + LocationTypeConverter::ToString(type) + "'");
  const bool isTown = type == LocationType::Town;

  Message::Location::Switch::Publish(uid, previousUid);

  // The town gets no module here. Without a description the module stays null and the load still
  // goes on.
  if (!isTown && !module)
    if (const auto description = co_await provider->GetLocationDescriptionConfig(config->Uid())) {
      const auto data = IsEvent(type) ? LocationUtility::CreateEventLocationData(description, true)
                                      : LocationUtility::CreateLocationData(description);
      module = co_await provider->StartEventLocation(data);
    }

  if (!IsBlank(mapUid)) {
    if (config->GetMapConfig(mapUid)) {
      const auto model = co_await locationService->GetOrCreateLocationModel(uid);
      if (model->MapUid() != mapUid)
        co_await SetLocationMapCommand{uid, mapUid, _locationLoadData.OnLocationMapModelUpdate}.Execute();
    } else {
      Log::Error("[IEventLocationsProvider]Location '" + uid + "' map config '" + mapUid + "' not found!");
    }
  }

  if (!isTown) {
    // With stored version 5 and config version 3, the uid "reef" becomes "reef_5", and that name
    // then goes to the processes and the closing messages. A record of equal or older version
    // keeps the plain uid.
    if (const Ref<ILocationModel> stored = locationService->TryGetLocationModel(uid); !stored) {
      const auto created = co_await locationService->GetOrCreateLocationModel(uid);
      created->SetVersion(config->Version());
      Log::Info("[IEventLocationsProvider]Created location version: '" + uid + "'");
    } else if (stored->Version() > config->Version()) {
      // The record was made by newer content: its own version's assets are loaded.
      uid += "_" + std::to_string(stored->Version());
      Log::Info("[IEventLocationsProvider]Update loading location version: '" + uid + "'");
    }
  }

  // An event that has not started is not entered: the closing messages name the previous location
  // as both ends, which takes back the switch announced above, and the waiters get the unstarted
  // module.
  if (module && IsEvent(type) && !module->IsStarted()) {
    failed.Dismiss();
    Message::Location::Switched::Publish(previousUid, previousUid);
    Message::Location::Event::LoadComplete::Publish(previousUid);
    Complete(module);
    co_return;
  }

  Log::Info("Loading location '" + uid + "' process...");
  const auto processes = co_await LoadLocationLoadingProcessConfigCommand(uid, "manual").Execute();
  co_await processes->StartAsync(nullptr, nullptr, New<Context>(uid));
  ReleaseLocationLoadingProcessConfigCommand(uid).Execute().Forget();

  failed.Dismiss();
  Message::Location::Switched::Publish(uid, previousUid);
  Message::Location::Migration::Finished::Publish(uid, "");
  Complete(module);
  Log::Info("[IEventLocationsProvider]Location loading completed: '" + uid + "'");
  // Comes after Complete, so a listener that asks for the next load finds this one completed and
  // is not refused because of it.
  Message::Location::Event::LoadComplete::Publish(uid);
}

std::pair<bool, Ref<ILocationLoadingHandler>> LocationLoadingSlot::StartLoadLocation(
    Ref<IEventLocationsProvider> provider, Tidewell::LocationLoadData data) {
  // A visit or the season's map that loads refuses the trip as the trip refuses them.
  if ((_active && !_active->IsCompleted()) || PlaceLoads::Runs()) return {false, nullptr};
  const auto handler = New<LocationLoadingHandler>(provider, std::move(data));
  // Set before the run: a load that ended at once would otherwise be put in the slot after RunLoad
  // had tried to clear it.
  _active = handler;
  RunLoad(handler).Forget();
  return {true, handler};
}

Task<> LocationLoadingSlot::RunLoad(Ref<LocationLoadingHandler> handler) {
  co_await SafeAwait(handler->Start());
  // A load that fails before Complete is never marked completed, so this clearing is what frees
  // the slot. The comparison spares a newer load, which may have taken the slot once this one was
  // completed.
  if (_active == handler) _active = nullptr;
}

}  // namespace Tidewell
