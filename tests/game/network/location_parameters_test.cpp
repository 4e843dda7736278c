/*
 * Checks how locations and purchases are turned into request parameters. The first test builds
 * location models in chosen types and states and compares the started, completed and closed
 * reports made from the same list; the second compares the parameters written with and without
 * consumables.
 */
#include "game/core/time/time_utility.h"
#include "game/network/commands/write_location_parameters_command.h"
#include "game/network/requests/request_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/state/state_model.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

using LocationParametersTest = ProfileTest;

TEST_F(LocationParametersTest, LocationsAreReportedByKindAndState) {
  StartGame();
  std::vector<LocationData> locations;
  const auto add = [&](const std::string& uid, LocationType type, LocationState state) {
    const auto model = Await(Model<ILocationsModel>()->GetOrCreateLocationModel(uid));
    // These two types keep their progress in the location state and the others in the event state,
    // so the state must be set on the matching side for the reports to see it.
    if (type == LocationType::PermanentExpedition || type == LocationType::EcoPark)
      model->SetLocationState(state);
    else
      model->SetEventState(state);
    model->SetStartedTime(ToDateTime(10));
    model->SetEndTime(ToDateTime(20));
    locations.push_back({type, model});
  };
  add("park", LocationType::EcoPark, LocationState::Started);
  add("isle", LocationType::PermanentExpedition, LocationState::Idle);
  add("cave", LocationType::PermanentExpedition, LocationState::Completed);
  add("ruin", LocationType::PermanentExpedition, LocationState::Closed);
  add("reef", LocationType::UnderWater, LocationState::Started);
  add("soon", LocationType::TemporaryExpedition, LocationState::Idle);
  add("fair", LocationType::TemporaryExpedition, LocationState::Completed);
  add("race", LocationType::Olympia, LocationState::Completed);
  add("past", LocationType::Olympia, LocationState::Closed);

  // An idle permanent expedition counts as started and is written without an end time, while an
  // idle temporary one is left out. The started "park" is missing from the report as well.
  EXPECT_EQ(RequestUtility::GetStartedLocations(locations), Json::Parse(R"([
    {"uid": "isle", "startedTime": 10, "isEventLocation": false},
    {"uid": "reef", "startedTime": 10, "endTime": 20, "isEventLocation": true, "isUnderwater": true,
     "isOfferShowedFor": false}])"));
  // The completed "race" is left out here, though "past", of the same type, is listed among the
  // closed ones.
  EXPECT_EQ(RequestUtility::GetCompletedLocations(locations), Json::Parse(R"([
    {"uid": "cave", "startedTime": 10, "endTime": 20, "isEventLocation": false},
    {"uid": "fair", "startedTime": 10, "endTime": 20, "isEventLocation": true}])"));
  // Closed locations are reported by uid alone, in the order of the list.
  EXPECT_EQ(RequestUtility::GetClosedLocations(locations), (std::vector<std::string>{"ruin", "past"}));
}

TEST_F(LocationParametersTest, ConsumablesAreWrittenOnlyWhenThereAreAny) {
  StartGame();
  Model<IStateModel>()->SetPurchaseCount(3);
  RequestParameters plain, withGoods;
  Await(WriteLocationParametersCommand(plain).Execute());
  Await(WriteLocationParametersCommand(withGoods, {{"shell", 2}}).Execute());

  EXPECT_EQ(plain.size(), 18);
  // This is the purchase count set above, written as text.
  EXPECT_EQ(plain["realSpentTimes"], "3");
  EXPECT_EQ(plain["china"], "false");
  EXPECT_EQ(withGoods["consumables"], R"({"shell":2})");
}

}  // namespace
}  // namespace Tidewell
