/*
 * Describes the player and their locations in request parameters by chaining writes on one
 * SpecifiedModifier. WritePlayerParameters adds the player's part and hands the same modifier
 * back, so Execute can go on with the locations, the version and the consumables. The models come
 * from the profile and location services, which must be in place before a call.
 */
#include "game/network/commands/write_location_parameters_command.h"

#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/network/requests/request_utility.h"
#include "game/profile/player/ab_testing_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"

namespace Tidewell {

SpecifiedModifier& WritePlayerParameters(SpecifiedModifier& modifier, const IStateModel& state, DateTime now) {
  // The state passed in is not the only source: the list of tests, the china flag and the region
  // come from the running session. A missing china variable is written as false, where GetVariable
  // would throw without its fallback.
  return modifier.WriteAbTest(state.AbTest())
      .WriteAbTests(*ProfileServiceUtility::GetModel<IAbTestingModel>()->AbTests())
      .WriteChina(EnvironmentUtility::GetVariable("china", "false"))
      .WriteDebugMode(true)
      .WriteLocale(state.Locale())
      .WriteRegion(Session::Service::Get<IDeviceService>()->Region())
      .WriteRealSpent(state.AcquisitionTotalCost())
      .WriteRealSpentDate(state.LastPurchaseDate())
      .WriteRealSpentLast(state.LastPurchasePrice())
      .WriteRealSpentMax(state.MaxPurchasePrice())
      .WriteRealSpentTimes(state.PurchaseCount())
      .WriteRegistrationDate(state.RegistrationDate())
      .WriteServerTime(now);
}

Task<> WriteLocationParametersCommand::Execute(this WriteLocationParametersCommand self) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto locations = LocationUtility::GetLocationsData(LocationUtility::Service()->LocationModels());
  // One list serves as both the needed and the started locations, and it is drawn from the same
  // collection as the completed and closed ones.
  const Json started = RequestUtility::GetStartedLocations(locations);

  SpecifiedModifier modifier(self._parameters);
  WritePlayerParameters(modifier, *state, ITimeService::Now())
      .WriteNeededLocations(started)
      .WriteStartedLocations(started)
      .WriteCompletedLocations(RequestUtility::GetCompletedLocations(locations))
      .WriteClosedLocations(RequestUtility::GetClosedLocations(locations))
      .WriteVersion(state->CurrentVersion());
  // Without consumables the parameter is left out altogether rather than written empty.
  if (!self._consumables.empty()) modifier.WriteConsumables(self._consumables);
  co_return;
}

}  // namespace Tidewell
