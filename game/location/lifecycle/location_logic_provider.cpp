/*
 * Finds the record of the loaded location, brings up input and items for it, and adds the town's
 * own event visitor. The base OnRun does the shared part, and the town's OnRun awaits it before it
 * looks at events. A dive reaches UpdateUnderwaterEvent by two ways, the check at start-up and the
 * Started message. The item itself is placed only after its config has loaded and the town proves
 * to hold none.
 */
#include "game/location/lifecycle/location_logic_provider.h"

#include "game/core/messages/other_messages.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/location/config/location_config.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

LocationType BaseLocationLogicProvider::GetLocationType() const {
  const Ref<ILocationService> service = LocationUtility::Service();
  // Without a service or a loaded location the answer is Town, so callers need no case for the
  // time between locations.
  return service && service->GetLocationConfig() ? service->GetLocationConfig()->GetLocationType() : LocationType::Town;
}

// The record is looked up before the two providers start, so GetLocationModel already answers
// while they run. It stays null when neither the service nor an event module has one.
Task<> BaseLocationLogicProvider::OnRun() {
  const auto service = Session::Service::Get<ILocationService>();
  const std::string uid = service->GetCurrentLocationUid();
  _locationModel = service->TryGetLocationModel(uid);
  // A location without a record of its own takes its module's.
  if (const auto events = Session::Provider::TryGet<IEventLocationsProvider>(); !_locationModel && events)
    if (const auto module = EventLocationsExtensions::GetLocation(*events, uid))
      _locationModel = As<ILocationModel>(module->Model());
  co_await Session::Provider::TryRun<IInteractionProvider>();
  co_await Session::Provider::TryRun<ILocationItemsProvider>();
}

Ref<ILocationModule> LocationLogicProviderExtension::GetModule(
    const std::function<bool(const Ref<ILocationModule>&)>& isOfType) {
  const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto service = LocationUtility::Service();
  const std::string uid = service ? service->GetCurrentLocationUid() : "";
  // An empty uid must stop here, because between locations there is no current module to ask for.
  if (!events || uid.empty()) return nullptr;
  return EventLocationsExtensions::GetLocation(*events, uid, isOfType);
}

// The town is not played on tiles, so it has no fog and no walking character. While the dive runs, the yellow
// submarine surfaces by the pier: at start-up when the dive runs already, and whenever one starts later, unless the
// town holds one.
class TownLocationLogicProvider final : public BaseLocationLogicProvider, public ITownLocationLogic {
  Task<> OnRun() override {
    Announce("OnRun", false);
    Announce("OnParentRun", false);
    co_await BaseLocationLogicProvider::OnRun();
    Announce("OnParentRun", true);

    _updateQueue = New<AwaitableOperationQueue>();
    // Fetched after the base run, which is what starts the items provider.
    _locationItemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
    if (const auto events = Session::Provider::TryGet<IEventLocationsProvider>())
      if (const auto dive = EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*events, {});
          dive && dive->IsStarted())
        UpdateEventLocation(dive->GetLocationConfig()).Forget();
    _started = Message::Location::Event::Started::Subscribe(
        this,
        [this](const Message::Location::Event::Started& started) {
          // OnRelease empties the queue pointer, so a message that still arrives then is dropped.
          if (!_updateQueue) return;
          _updateQueue
              ->Execute([self = Ref<TownLocationLogicProvider>(this), config = started.LocationConfig] {
                // The operation may run after the message is gone, so it holds its own reference
                // to the provider and a copy of the config.
                return self->UpdateEventLocation(config);
              })
              .Forget();
        },
        0);
    Announce("OnRun", true);
  }

  void OnRelease() override {
    // The member is null before Dispose begins, so nothing new can be queued while the old queue
    // is taken down.
    if (const auto queue = std::exchange(_updateQueue, nullptr)) queue->Dispose();
    _started = {};
    _locationItemsProvider = nullptr;
    BaseLocationLogicProvider::OnRelease();
  }

  // Configs of other events pass through here without effect.
  Task<> UpdateEventLocation(Ref<ILocationConfig> config) {
    if (const auto underwater = As<IUnderwaterLocationConfig>(config)) co_await UpdateUnderwaterEvent(underwater);
  }

  Task<> UpdateUnderwaterEvent(Ref<IUnderwaterLocationConfig>) {
    // Keeps the provider alive across the awaits below, even if its owner lets it go meanwhile.
    const Ref<TownLocationLogicProvider> held = this;
    Announce("UpdateUnderwaterEvent", false);
    Announce("YellowSubmarineLoading", false);
    const auto config = co_await LoadConfigCommand<ILocationItemConfig>(_yellowSubmarineConfigReference).Execute();
    Announce("YellowSubmarineLoading", true);
    // Checked after the load, since OnRelease may have cleared the items provider during it. An
    // item of this config already in the town ends the update without a second one.
    if (!config || !_locationItemsProvider || !_locationItemsProvider->TryGetLocationItems(config->Uid()).empty())
      co_return;
    Announce("CreateLocationItemCommand", false);
    co_await CreateLocationItemCommand{
        .Context = GetContext(), .Config = config, .AxialPosition = _yellowSubmarinePosition}
        .Execute();
    Announce("CreateLocationItemCommand", true);
    Announce("UpdateUnderwaterEvent", true);
  }

  static void Announce(const char* step, bool completed) {
    Message::Other::GameLoadingStep::Publish("TownLogicTesting", step, completed);
  }

  AssetReference _yellowSubmarineConfigReference;
  Vector2Int _yellowSubmarinePosition;
  Ref<AwaitableOperationQueue> _updateQueue;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Subscription _started;

  // Only the item's config reference and its cell are stored; the queue, the items provider and
  // the subscription are made in OnRun and dropped in OnRelease.
  STORED(TownLocationLogicProvider, BaseLocationLogicProvider, _yellowSubmarineConfigReference,
         _yellowSubmarinePosition);
};

REGISTER_STORED(TownLocationLogicProvider);

}  // namespace Tidewell
