/*
 * Writes the part of an offer request's parameters that depends on the player's locations, along
 * with the region, the server time and a few fixed values. The locations' data is read once and
 * then sorted into completed, started and closed, so that all of these lists come from the same
 * reading.
 */
#include "game/battle_pass/season/battle_pass_requests.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/commerce/offers/offer_parameters.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/network/requests/request_utility.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

// The seasons of the battle pass that have not ended.
Json StartedBattlePasses() {
  // Without a battle pass model the answer is an empty array, so the parameter is still written.
  const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
  return seasons ? BattlePassRequests::GetBattlePasses(*seasons, ITimeService::Now()).Started : Json::Array();
}

}  // namespace

// The command is taken by value, so the coroutine's frame holds its own copy for as long as it
// runs.
Task<> WriteLocationOfferParametersCommand::Execute(this WriteLocationOfferParametersCommand self) {
  const auto locationService = LocationUtility::Service();
  const auto locations = LocationUtility::GetLocationsData(locationService->LocationModels());

  // A registration date of 0 counts as a new user, and "china" is told as "false" when the
  // environment does not set it.
  SpecifiedModifier(self._parameters)
      .WriteDebugMode(true)
      .WriteNewUserParameter(ProfileServiceUtility::GetModel<IStateModel>()->RegistrationDate() == 0)
      .WriteOfferType("any")
      .WriteRegion(Session::Service::Get<IDeviceService>()->Region())
      .WriteServerTime(ITimeService::Now())
      .WriteChina(EnvironmentUtility::GetVariable("china", "false"))
      .WriteStartedBuyOffersQuantity(0)
      .WriteCompletedLocations(RequestUtility::GetCompletedLocations(locations))
      .WriteStartedBattlePasses(StartedBattlePasses())
      .WriteStartedLocations(RequestUtility::GetStartedLocations(locations))
      .WriteClosedLocations(RequestUtility::GetClosedLocations(locations))
      .WriteStartedLocationUID(LocationUtility::GetLastStartedLocationUid(locations, LocationType::PermanentExpedition))
      .WriteCurrentLocationUid(locationService->GetCurrentLocationUid())
      .WriteIsAnyLocationAvailable(LocationUtility::IsAnyLocationAvailable(locations));
  // Nothing is awaited here; this statement is what makes the function a coroutine that can return
  // a Task.
  co_return;
}

}  // namespace Tidewell
