#include "game/location/lifecycle/location_logic_provider.h"

#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"

namespace Tidewell {

LocationType BaseLocationLogicProvider::GetLocationType() const {
  const Ref<ILocationService> service = LocationUtility::Service();
  return service && service->GetLocationConfig() ? service->GetLocationConfig()->GetLocationType() : LocationType::Town;
}

Task<> BaseLocationLogicProvider::OnRun() {
  const auto service = Session::Service::Get<ILocationService>();
  _locationModel = service->TryGetLocationModel(service->GetCurrentLocationUid());
  co_await Session::Provider::TryRun<IInteractionProvider>();
  co_await Session::Provider::TryRun<ILocationItemsProvider>();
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
