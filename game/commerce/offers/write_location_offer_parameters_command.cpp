#include "game/commerce/offers/offer_parameters.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"
#include "game/services/time/i_time_service.h"

namespace Tidewell {
namespace {

// The expeditions and events, sorted by how far they have come.
struct LocationReport {
  void Add(const LocationData& location) {
    const ILocationModel& model = *location.LocationModel;
    switch (location.Type) {
      case LocationType::PermanentExpedition:
        return AddExpedition(model);
      case LocationType::TemporaryExpedition:
      case LocationType::Olympia:
      case LocationType::UnderWater:
        return AddEvent(model, location.Type);
      default:
        return;
    }
  }

  void AddExpedition(const ILocationModel& model) {
    const LocationState state = model.GetLocationState();
    if (state == LocationState::Idle || state == LocationState::Started)
      Started.Add(Json::Object(
          {{"uid", model.Uid()}, {"startedTime", ToServerTime(model.StartedTime())}, {"isEventLocation", false}}));
    if (state == LocationState::Completed) Completed.Add(Entry(model, false));
    if (state == LocationState::Closed) Closed.push_back(model.Uid());
  }

  void AddEvent(const ILocationModel& model, LocationType type) {
    const LocationState state = model.EventState();
    if (state == LocationState::Started) {
      Json entry = Entry(model, true);
      entry.Set("isUnderwater", type == LocationType::UnderWater);
      entry.Set("isOfferShowedFor", model.OfferShowedFor());
      Started.Add(std::move(entry));
    }
    if (state == LocationState::Completed && type == LocationType::TemporaryExpedition)
      Completed.Add(Entry(model, true));
    if (state == LocationState::Closed) Closed.push_back(model.Uid());
  }

  static Json Entry(const ILocationModel& model, bool isEvent) {
    return Json::Object({{"uid", model.Uid()},
                         {"startedTime", ToServerTime(model.StartedTime())},
                         {"endTime", ToServerTime(model.EndTime())},
                         {"isEventLocation", isEvent}});
  }

  Json Started = Json::Array();
  Json Completed = Json::Array();
  std::vector<std::string> Closed;
};

}  // namespace

Task<> WriteLocationOfferParametersCommand::Execute(this WriteLocationOfferParametersCommand self) {
  const auto locationService = LocationUtility::Service();
  const auto locations = LocationUtility::GetLocationsData(locationService->LocationModels());
  LocationReport report;
  for (const LocationData& location : locations) report.Add(location);

  SpecifiedModifier(self._parameters)
      .WriteDebugMode(true)
      .WriteNewUserParameter(ProfileServiceUtility::GetModel<IStateModel>()->RegistrationDate() == 0)
      .WriteOfferType("any")
      .WriteRegion(Session::Service::Get<IDeviceService>()->Region())
      .WriteServerTime(Session::Service::Get<ITimeService>()->CurrentTime())
      .WriteChina(EnvironmentUtility::GetVariable("china", "false"))
      .WriteStartedBuyOffersQuantity(0)
      .WriteCompletedLocations(report.Completed)
      .WriteStartedLocations(report.Started)
      .WriteClosedLocations(report.Closed)
      .WriteStartedLocationUID(LocationUtility::GetLastStartedLocationUid(locations, LocationType::PermanentExpedition))
      .WriteCurrentLocationUid(locationService->GetCurrentLocationUid())
      .WriteIsAnyLocationAvailable(LocationUtility::IsAnyLocationAvailable(locations));
  co_return;
}

}  // namespace Tidewell
