/*
 * Sorts the given locations into three reports: started, completed and closed. All three ask one
 * helper for a location's state, which reads it from the model in one of two ways by kind and
 * yields nothing for the kinds left out of the reports. The started and completed reports are JSON
 * arrays of records, the closed one a plain list of uids, and all keep the order of the input.
 */
#include "game/network/requests/request_utility.h"

#include "game/core/log/log.h"
#include "game/core/time/time_utility.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {
namespace {

// Nothing for a kind of location that the servers are not told of.
std::optional<LocationState> ReportedState(const LocationData& location) {
  // There is no default case: a value outside the listed kinds drops out of the switch, is logged
  // and goes unreported, as a new kind would until it gets a case here.
  switch (location.Type) {
    case LocationType::PermanentExpedition:
      return location.LocationModel->GetLocationState();
    case LocationType::TemporaryExpedition:
    case LocationType::Olympia:
    case LocationType::UnderWater:
      return location.LocationModel->EventState();
    case LocationType::Town:
    case LocationType::EcoPark:
    case LocationType::DecorationLocation:
    case LocationType::BattlePass:
      return std::nullopt;
  }
  LogUnknownArgumentError("locationType", std::to_string(static_cast<int>(location.Type)));
  return std::nullopt;
}

Json RecordWithEnd(const ILocationModel& model, bool isEvent) {
  return Json::Object({{"uid", model.Uid()},
                       {"startedTime", ToServerTime(model.StartedTime())},
                       {"endTime", ToServerTime(model.EndTime())},
                       {"isEventLocation", isEvent}});
}

}  // namespace

Json RequestUtility::GetStartedLocations(const std::vector<LocationData>& locationsData) {
  Json records = Json::Array();
  for (const LocationData& location : locationsData) {
    const ILocationModel& model = *location.LocationModel;
    const auto state = ReportedState(location);
    // A permanent expedition is reported while idle as well as once started, and its record has no
    // end time.
    if (location.Type == LocationType::PermanentExpedition) {
      if (state != LocationState::Idle && state != LocationState::Started) continue;
      records.Add(Json::Object(
          {{"uid", model.Uid()}, {"startedTime", ToServerTime(model.StartedTime())}, {"isEventLocation", false}}));
    } else if (state == LocationState::Started) {
      Json record = RecordWithEnd(model, true);
      record.Set("isUnderwater", location.Type == LocationType::UnderWater);
      record.Set("isOfferShowedFor", model.OfferShowedFor());
      records.Add(std::move(record));
    }
  }
  return records;
}

Json RequestUtility::GetCompletedLocations(const std::vector<LocationData>& locationsData) {
  Json records = Json::Array();
  for (const LocationData& location : locationsData) {
    // An empty optional is unequal to every state, so the kinds without a reported state are
    // skipped here too.
    if (ReportedState(location) != LocationState::Completed) continue;
    // A completed Olympia or UnderWater location passes the state test above, yet adds no record.
    const bool isEvent = location.Type == LocationType::TemporaryExpedition;
    if (isEvent || location.Type == LocationType::PermanentExpedition)
      records.Add(RecordWithEnd(*location.LocationModel, isEvent));
  }
  return records;
}

// Takes every kind that has a reported state, so a closed Olympia location does give its uid here.
std::vector<std::string> RequestUtility::GetClosedLocations(const std::vector<LocationData>& locationsData) {
  std::vector<std::string> uids;
  for (const LocationData& location : locationsData)
    if (ReportedState(location) == LocationState::Closed) uids.push_back(location.LocationModel->Uid());
  return uids;
}

}  // namespace Tidewell
