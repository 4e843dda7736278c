#include "game/location/lifecycle/location_logic_provider.h"

#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

LocationType BaseLocationLogicProvider::GetLocationType() const {
  const Ref<ILocationService> service = LocationUtility::Service();
  return service && service->GetLocationConfig() ? service->GetLocationConfig()->GetLocationType() : LocationType::Town;
}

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
  if (!events || uid.empty()) return nullptr;
  return EventLocationsExtensions::GetLocation(*events, uid, isOfType);
}

// The town is not played on tiles, so it has no fog and no walking character.
class TownLocationLogicProvider final : public BaseLocationLogicProvider, public ITownLocationLogic {
  Task<> OnRun() override {
    Announce("OnRun", false);
    Announce("OnParentRun", false);
    co_await BaseLocationLogicProvider::OnRun();
    Announce("OnParentRun", true);
    Announce("OnRun", true);
  }

  static void Announce(const char* step, bool completed) {
    Message::Other::GameLoadingStep::Publish("TownLogicTesting", step, completed);
  }

  STORED(TownLocationLogicProvider, BaseLocationLogicProvider);
};

REGISTER_STORED(TownLocationLogicProvider);

}  // namespace Tidewell
