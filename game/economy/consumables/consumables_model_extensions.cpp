/*
 * Reads counts for the place where the player is and brings in the town, either as a fallback for
 * one good or as a second part of a list. Single counts go by the location of the session's
 * context, while lists go by the location config of ILocationService; both settle on the town when
 * there is none. The model is passed in by the caller, and no counts are kept between calls.
 */
#include "game/economy/consumables/consumables_model_extensions.h"

#include "game/core/global/global_constants.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/network/network_service.h"
#include "game/profile/player/i_consumables_model.h"

namespace Tidewell {
namespace {

// Made once: the name is too long to be held in place, and quests ask for it at every raise.
const std::string& EnableGetTownConsumables() {
  static const std::string name = "enableGetTownConsumables";
  return name;
}

// A missing service and a service without a config both read as the town, so callers need no case
// for having no location.
std::string ShownLocationUid() {
  const auto service = Session::Service::TryGet<ILocationService>();
  return service && service->GetLocationConfig() ? service->GetLocationConfig()->Uid() : Global::TOWN_LOCATION_UID;
}

}  // namespace

std::string ConsumablesModelExtensions::CurrentLocationUid() {
  const auto context = Session::GetContext();
  return context ? context->LocationUid() : Global::TOWN_LOCATION_UID;
}

std::optional<int> ConsumablesModelExtensions::TryGetConsumableCount(const IConsumablesModel& model,
                                                                     const std::string& consumableUid,
                                                                     const std::string& locationUid) {
  const auto count =
      model.TryGetConsumableCount(locationUid.empty() ? CurrentLocationUid() : locationUid, consumableUid);
  // What matters is whether an entry exists, not its value: an entry of 0 here hides 5 in the town
  // and gives 0, while no entry gives the town's 5.
  return count ? count : model.TryGetTownConsumableCount(consumableUid);
}

ConsumableCounts ConsumablesModelExtensions::GetConsumables(const IConsumablesModel& model) {
  const std::string location = ShownLocationUid();
  ConsumableCounts counts = model.GetConsumables(location);
  // In the town itself the second read is skipped, as it would list the same entries twice.
  if (location != Global::TOWN_LOCATION_UID)
    for (ConsumableCount& count : model.GetConsumables(Global::TOWN_LOCATION_UID)) counts.push_back(std::move(count));
  return counts;
}

ConsumableCounts ConsumablesModelExtensions::GetCurrentLocationConsumables(const IConsumablesModel& model) {
  const auto network = Session::Service::TryGet<INetworkService>();
  // Without a network service the variable cannot be read, and the town's goods are left out.
  const bool withTown = network && network->TryGetVariable(EnableGetTownConsumables());
  return withTown ? GetConsumables(model) : model.GetConsumables(ShownLocationUid());
}

// Quests' goods counts ask this at every raise: the services are kept for the session.
ConsumablesModelExtensions::LocationUids ConsumablesModelExtensions::CurrentLocationUids() {
  static KeptService<INetworkService> keptNetwork;
  static KeptService<ILocationService> keptLocations;
  // The kept services can still be absent, so the pointers are tested at each call and are not
  // held beyond it.
  const INetworkService* const network = keptNetwork.Peek();
  const bool withTown = network && network->TryGetVariable(EnableGetTownConsumables());
  const ILocationService* const locations = keptLocations.Peek();
  LocationUids uids;
  uids.Add(locations && locations->GetLocationConfig() ? locations->GetLocationConfig()->Uid()
                                                       : Global::TOWN_LOCATION_UID);
  // The town is added only when it is not already in front. That avoids counting it twice and
  // keeps within the two places of LocationUids, whose Add throws at a third.
  if (withTown && uids.Front() != Global::TOWN_LOCATION_UID) uids.Add(Global::TOWN_LOCATION_UID);
  return uids;
}

}  // namespace Tidewell
