/*
 * Exercises the conditions that read the player's level, goods, payments, stored flags and values,
 * the clock and the current location. Most tests run a table of JSON fields with the expected
 * outcome, building a new condition for each row. Where a condition depends on stored values, the
 * test writes them straight into the models and checks again, so the order of writes and checks is
 * part of the test.
 */
#include "base/text/format.h"
#include "game/core/session/session_info_container.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/quests/quest_description.h"
#include "game/profile/player/ab_testing_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/player/rate_model.h"
#include "game/profile/state/state_model.h"
#include "tests/game/narrative/conditions/condition_test.h"

namespace Tidewell {
namespace {

class PlayerConditionsTest : public ConditionTest {};

// A new player is at level 1.
TEST_F(PlayerConditionsTest, TheLevelIsMetExactlyOrWithinABound) {
  StartGame();
  struct Case {
    const char* fields;
    bool holds;
  };
  // With both flags set, _andMore wins: at level 1 the bounds 0 and 1 hold and 2 does not, while
  // _andLess alone would accept 2. With neither flag the level must match exactly.
  for (const auto& [fields, holds] :
       {Case{R"("_level": 1)", true}, Case{R"("_level": 2)", false}, Case{R"("_level": 2, "_andMore": true)", false},
        Case{R"("_level": 2, "_andLess": true)", true},
        Case{R"("_level": 1, "_andMore": true, "_andLess": true)", true},
        Case{R"("_level": 0, "_andMore": true, "_andLess": true)", true},
        Case{R"("_level": 2, "_andMore": true, "_andLess": true)", false}})
    EXPECT_EQ(Check(Make("UserLevelCondition", fields)).Result, holds) << fields;

  const auto task = As<IQuestDescription>(Make("UserLevelCondition", R"("_level": 2, "_andMore": true,
      "_indicatingLocationItemConfigs": ["LocationItems/bakery"])"));
  // The text is filled in although the counter is not shown, and naming a bakery to indicate does
  // not turn on the lens icon.
  EXPECT_EQ(task->CountText(), "1/2");
  EXPECT_FALSE(task->LensIconEnabled());
  EXPECT_FALSE(task->ShowCounter());
  EXPECT_EQ(task->IndicatingLocationItemConfigs().at(0)->Uid(), "bakery");

  // As an achievement's step, a level to reach counts the way there; any other comparison is met or not.
  struct Progress {
    const char* fields;
    uint32_t current, target;
  };
  // With _andMore the level itself is the progress, cut to the target: level 1 of 20 gives 1 and
  // 20, and a target of 0 gives 0 and 0. The other comparisons have a target of 1 and a progress
  // of 0 or 1, so "exactly 3" stands at 0 of 1 and "at most 3" at 1 of 1.
  for (const auto& [fields, current, target] :
       {Progress{R"("_level": 20, "_andMore": true)", 1, 20}, Progress{R"("_level": 1, "_andMore": true)", 1, 1},
        Progress{R"("_level": 0, "_andMore": true)", 0, 0}, Progress{R"("_level": 1)", 1, 1},
        Progress{R"("_level": 3, "_andLess": true)", 1, 1}, Progress{R"("_level": 3)", 0, 1}}) {
    const auto progress = As<IProgressable>(Make("UserLevelCondition", fields));
    ASSERT_TRUE(progress) << fields;
    EXPECT_EQ(progress->CurrentProgress(), current) << fields;
    EXPECT_EQ(progress->TargetProgress(), target) << fields;
  }
}

TEST_F(PlayerConditionsTest, GoodsAreSummedAndTheirCountShowsAtMostTheTarget) {
  StartGame();
  SetCount("wheat", 3);
  SetCount("corn", 4);
  struct Case {
    const char* fields;
    bool holds;
    const char* text;
  };
  // Wheat and corn add up to 3 + 4 = 7. Above a maximum of 6 the condition fails, while the text
  // is still cut to the minimum and reads "5/5". The multiplier changes the text alone: 7 and 10
  // appear as 700 and 1,000.
  for (const auto& [fields, holds, text] : {
           Case{R"("_minCount": 7)", true, "7/7"},
           Case{R"("_minCount": 10)", false, "7/10"},
           Case{R"("_minCount": 5, "_maxCount": 6)", false, "5/5"},
           Case{R"("_minCount": 10, "_maxCount": 12, "_cropCounterByLimit": true)", false, "7/10"},
           Case{R"("_minCount": 10, "_counterMultiplier": 100)", false, "700/1,000"},
       }) {
    const auto condition =
        Make("ConsumableCountCondition",
             std::string(R"("_consumableConfigs": ["Consumables/wheat", "Consumables/corn"], )") + fields);
    EXPECT_EQ(Check(condition).Result, holds) << fields;
    EXPECT_EQ(As<IQuestDescription>(condition)->CountText(), text) << fields;
    // The plain sum stays 7 in every row, whatever the limits and the multiplier do to the text.
    EXPECT_EQ(As<ICountProvidingCondition>(condition)->Count(), 7u);
  }

  const auto latched = Make("ConsumableCountFromAllCondition", R"("_consumableConfigs": ["Consumables/wheat"],
      "_minCount": 3, "_saveComplete": true)");
  // This check has to come while there are still 3 wheat: it is what makes the condition remember
  // that it was met.
  EXPECT_TRUE(Check(latched).Result);
  SetCount("wheat", 0);
  EXPECT_EQ(As<IQuestDescription>(latched)->CountText(), "3/3") << "a completed task shows its target";
  // The store is empty by now, so the immediate check can hold only through the remembered
  // completion.
  EXPECT_TRUE(Await(As<ICompendiumQuestDescription>(latched)->CheckImmediate()));
}

TEST_F(PlayerConditionsTest, PaymentsAreSummedOverAnInterval) {
  StartGame();
  const int64_t now = ITimeService::Now().UnixSeconds();
  // One payment of 5 lies three days back and one of 7 thirty days back, so a week takes in the
  // first and leaves out the second.
  Model<IStateModel>()->SetRealCurrencyConsumptions(
      std::vector<RealCurrencyConsumption>{{.Count = 5, .Date = now - 3 * 86400, .RealProductId = "pack"},
                                           {.Count = 7, .Date = now - 30 * 86400, .RealProductId = "pack"}});
  struct Case {
    const char* interval;
    const char* check;
    int value;
    bool holds;
  };
  // 7d, 1w and 168h are the same span and sum to 5. An unknown unit or an empty interval sets no
  // limit, so both payments count and give 12. Within 60 minutes there is no payment, and 0 is
  // less than 1. An unknown operator fails even though the sum equals the value.
  for (const auto& [interval, check, value, holds] :
       {Case{"7d", "eq", 5, true}, Case{"1w", "eq", 5, true}, Case{"168h", "eq", 5, true}, Case{"7x", "eq", 12, true},
        Case{"", "gte", 12, true}, Case{"60m", "lt", 1, true}, Case{"7d", "ne", 5, false}, Case{"7d", "is", 5, false}})
    EXPECT_EQ(Check(Make("SumPaymentsCondition",
                         Format(R"("_interval": "{}", "_checkOperator": "{}", "_value": {})", interval, check, value)))
                  .Result,
              holds)
        << interval << " " << check;
}

TEST_F(PlayerConditionsTest, ScriptValuesAndTheClockAreRead) {
  StartGame();
  // _default answers as long as the key has never been written. Once there is a value it decides
  // alone, so "no" fails in spite of the default.
  const auto written =
      Make("ReadPersistentDataCondition", R"("_key": "met_fisher", "_value": "yes", "_default": true)");
  EXPECT_TRUE(Check(written).Result);
  Model<IStateModel>()->SetPersistentData<std::string>("met_fisher", "no");
  EXPECT_FALSE(Check(written).Result);
  Model<IStateModel>()->SetPersistentData<std::string>("met_fisher", "yes");
  EXPECT_TRUE(Check(written).Result);
  // The value must also reach the saved state, not just the model in memory.
  EXPECT_EQ(SavedState().Find("persistentData")->Get<std::string>("met_fisher"), "yes");

  const int64_t now = ITimeService::Now().UnixSeconds();
  // Both ends of the span belong to it: a span that starts now and one that ends now hold, and one
  // that starts a second later does not.
  for (const auto& [start, end, holds] :
       {std::tuple{now, now + 10, true}, std::tuple{now - 10, now, true}, std::tuple{now + 1, now + 10, false}})
    EXPECT_EQ(
        Check(Make("CheckCurrentTimeCondition", Format(R"("_startTime": {}, "_endTime": {})", start, end))).Result,
        holds);
}

TEST_F(PlayerConditionsTest, ThePlayersFlagsCohortsAndSessionValuesAreRead) {
  StartGame();
  // The same table is checked before and after the values are set, so each condition has to turn
  // from false to true; one that gave a fixed answer would fail in one of the loops.
  const std::pair<const char*, const char*> conditions[] = {
      {"FreeEnergyPackBoughtCondition", ""},
      {"FishQuestPreviouslyStartedCondition", ""},
      {"IsMoverUsedCondition", ""},
      {"RateWindowShowedCondition", ""},
      {"CheckAbTestCondition", R"("_abTestName": "crops", "_abTestCohorts": [2, 3])"},
      {"ReadTemporaryDataCondition", R"("_key": "tour", "_requiredValue": "done")"},
      {"LastTimePaymentSpentCondition", R"("_period": 3600)"},
  };
  for (const auto& [type, fields] : conditions) EXPECT_FALSE(Check(Make(type, fields)).Result) << type;

  const auto state = Model<IStateModel>();
  state->SetFreeEnergyPackBought(true);
  state->SetFishQuestPreviouslyStarted(true);
  state->SetMoverUsed(true);
  // Ten minutes ago lies within the period of 3600 seconds used in the table and outside the 60
  // seconds tried at the end.
  state->SetLastPurchaseDate(static_cast<uint32_t>(ITimeService::Now().UnixSeconds() - 600));
  Model<IRateModel>()->SetRateWindowShowed(true);
  // Cohort 3 is one of the two that the condition lists, and being in one of them is enough.
  Model<IAbTestingModel>()->SetAbTests({{"crops", 3}});
  // This value goes into the session container and not into the state model, which is where the
  // temporary data condition looks.
  SessionInfoContainer::Current().SetValue("tour", std::string("done"));
  for (const auto& [type, fields] : conditions) EXPECT_TRUE(Check(Make(type, fields)).Result) << type;
  EXPECT_FALSE(Check(Make("LastTimePaymentSpentCondition", R"("_period": 60)")).Result);
  EXPECT_TRUE(Check(Make("NonPayingUserCondition")).Result) << "a date alone is no payment";
}

TEST_F(PlayerConditionsTest, InTheOwnTownOnlyTheTownsConditionsHold) {
  StartGame();
  struct Case {
    const char* type;
    const char* fields;
    bool holds;
  };
  // The substring "ow" is found inside "town". A list of location states holds if one of them
  // fits, so "Started" is enough beside "Closed". The isle is not even "Idle", so a state can't be
  // presumed for a location the player has not got to. The platform condition asks for a mobile
  // device unless _isMobile is false.
  for (const auto& [type, fields, holds] : {
           Case{"UserTownCondition", "", true},
           Case{"IsInLocationCondition", "", false},
           Case{"IsInCompetitiveLocationCondition", "", false},
           Case{"CurrentLocationCondition", R"("_locationUidSubstring": "ow")", true},
           Case{"CurrentLocationCondition", R"("_locationUid": "isle")", false},
           Case{"LocationVisitedCondition", "", false},
           Case{"CheckTimeInLocationCondition", R"("_locationUid": "town", "_checkPreviousLocationType": 1)", true},
           Case{"CheckTimeInLocationCondition", R"("_notLocationUid": "town")", false},
           Case{"CafeteriaCondition", R"("_checkMode": "Enabled", "_cafeteriaUid": "none")", true},
           Case{"CafeteriaCondition", R"("_cafeteriaUid": "none")", false},
           Case{"LocationStateCondition", R"("_locationUid": "town", "_locationState": ["Started", "Closed"])", true},
           Case{"LocationStateCondition", R"("_locationUid": "town", "_locationState": ["Closed"])", false},
           Case{"LocationStateCondition", R"("_locationUid": "isle", "_locationState": ["Idle"])", false},
           Case{"IsAnyPopupOpen", "", false},
           Case{"PopupDelayedCondition", R"("_popupModelName": "ShopPopup")", false},
           Case{"IsMobilePlatformCondition", "", false},
           Case{"IsMobilePlatformCondition", R"("_isMobile": false)", true},
           Case{"NonPayingUserCondition", "", true},
           Case{"AverageEnergySpentByLastPeriodCondition", R"("_maximum": 1000)", false},
       })
    EXPECT_EQ(Check(Make(type, fields)).Result, holds) << type << " " << fields;
}

}  // namespace
}  // namespace Tidewell
