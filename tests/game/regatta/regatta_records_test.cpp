/*
 * Checks how regatta data passes between JSON, request parameters and objects: which defaults fill
 * missing keys, which shapes are refused with FormatError, and which keys are written back. Each
 * test parses small literal documents and shares nothing with the others. The world top needs a
 * second step after parsing, FillPositions, before its positions are read, since its documents
 * carry only ids.
 */
#include <gtest/gtest.h>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_modifier.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/server/regatta_server_commands.h"

namespace Tidewell {
namespace {

TEST(RegattaRecords, AReplyReadsWithItsDefaultsAndNullTasksKeepTheirPlace) {
  const auto empty = RegattaResponse::FromJson(Json::Parse(R"({"_id": 7, "season": "summer_breeze", "boats": []})"));
  EXPECT_EQ(empty->RegattaId(), 7);
  EXPECT_EQ(empty->Season(), "summer_breeze");
  // The document has no league, so this 1 is the default and not a parsed value.
  EXPECT_EQ(empty->League(), 1);
  EXPECT_TRUE(empty->Boats().empty());

  const auto race = RegattaResponse::FromJson(Json::Parse(
      R"({"_id": 9, "league": 3, "boats": [{"neighborhood": 5, "name": "Larks", "logo": 16843009,
          "players": ["an:1"], "tasks": [{"number": 4, "type": "produce_crop", "dif": "easy"}, null]}]})"));
  EXPECT_EQ(race->League(), 3);
  // Stops the test here on a mismatch, because the lines below index the first boat.
  ASSERT_EQ(race->Boats().size(), 1u);
  EXPECT_EQ(race->Boats()[0]->Tasks().size(), 2u);
  // A null task stays as an empty reference in its slot, so code that walks the list has to check
  // each entry before using it.
  EXPECT_FALSE(race->Boats()[0]->Tasks()[1]);
  EXPECT_THROW(RegattaResponse::FromJson(Json::Parse(R"({"boats": 5})")), FormatError);
  EXPECT_THROW(RegattaResponse::FromJson(Json::Parse(R"([1])")), FormatError);
}

TEST(RegattaRecords, ATaskWritesOnlyTheKeysThatHoldAValue) {
  const auto task = RegattaTask::FromJson(Json::Parse(
      R"({"number": 6, "tokens": 2, "score": 40, "dif": "easy", "type": "feed_animal", "duration": 3600})"));
  // Comparing the text pins the order of the keys as well as the absence of unset ones such as the
  // assignee.
  EXPECT_EQ(task->ToJson().ToText(),
            R"({"number":6,"tokens":2,"score":40,"dif":"easy","type":"feed_animal","duration":3600})");
  const auto taken = RegattaTask::FromJson(Json::Parse(
      R"({"number": 1, "dif": "hard", "type": "mine_ore", "consumable": "iron_ore", "assignee": "an:2",
          "done": true, "endTime": 100, "doneTime": 90})"));
  const Json written = taken->ToJson();
  EXPECT_EQ(written["assignee"].String(), "an:2");
  EXPECT_TRUE(written["done"].As<bool>());
  EXPECT_EQ(written["endTime"].As<int64_t>(), 100);
  EXPECT_FALSE(written.Contains("canceled"));
  EXPECT_FALSE(written.Contains("startTime"));
}

TEST(RegattaRecords, TheWorldTopNumbersItsListsAndRefusesAClanRepeatedInThePreviousList) {
  const auto top = RegattaWorldTop::FromJson(
      Json::Parse(R"({"last": [{"_id": 1}, {"_id": 2}, {"_id": 3}], "prev": [{"_id": 3}, {"_id": 1}], "old": []})"));
  top->FillPositions();
  // Positions count from 0: clan 3 is third in "last", so 2, and first in "prev", so 0.
  EXPECT_EQ(top->Last()[2]->CurrentPosition(), 2);
  EXPECT_EQ(top->Last()[2]->LastPosition(), 0);
  // Clan 2 is not in "prev"; the empty optional keeps that apart from 0, which is first place.
  EXPECT_EQ(top->Last()[1]->LastPosition(), std::nullopt);
  EXPECT_THROW(RegattaWorldTop::FromJson(Json::Parse(R"({"last": [], "prev": []})")), FormatError);
  EXPECT_THROW(RegattaWorldTop::FromJson(Json::Parse(R"({"last": [], "prev": [{"_id": 1}, {"_id": 1}], "old": []})")),
               FormatError);
  // Repeats are accepted in "last" and "old". Each entry of "last" is numbered by its own index,
  // while both find clan 1 at 0 in "prev".
  const auto repeated = RegattaWorldTop::FromJson(
      Json::Parse(R"({"last": [{"_id": 1}, {"_id": 1}], "prev": [{"_id": 1}], "old": [{"_id": 2}, {"_id": 2}]})"));
  repeated->FillPositions();
  EXPECT_EQ(repeated->Last()[1]->CurrentPosition(), 1);
  EXPECT_EQ(repeated->Last()[1]->LastPosition(), 0);
  EXPECT_EQ(repeated->Old().size(), 2u);
}

TEST(RegattaRecords, TheBuoysSeedComesFromTheFirstDigitsAndWrapsAround) {
  EXPECT_EQ(RegattaSeasonInfo::CheckpointSeed("an:12345", 0), 12345);
  // Only the first run of digits counts: 7 + 1 = 8, and the 88 is ignored.
  EXPECT_EQ(RegattaSeasonInfo::CheckpointSeed("x7:88", 1), 8);
  // Without digits the id adds 0, leaving the second argument.
  EXPECT_EQ(RegattaSeasonInfo::CheckpointSeed("nodigits", 42), 42);
  EXPECT_EQ(RegattaSeasonInfo::CheckpointSeed("an:4294967295", 1), 0);  // Only the low 32 bits, summed unsigned.
  EXPECT_EQ(RegattaSeasonInfo::CheckpointSeed("an:99999999999999999999999", 5), 5);  // Past 64 bits: 0.
}

TEST(RegattaRecords, ParametersWriteDatesAsServerSeconds) {
  RequestParameters parameters;
  RegattaModifier(parameters)
      .WriteScoreRegattas({DateTime::FromUnixSeconds(10), DateTime::FromUnixSeconds(20)})
      .WriteCanJoinRegattaAfterStart(true)
      .WriteLastSeasonEndTime(7)
      .WriteRegattaStart(DateTime::FromUnixSeconds(1'780'272'000));
  // The units differ by key: this list and lastSeasonEndTime come out in milliseconds (10 s
  // becomes 10000), regattaStart in whole seconds.
  EXPECT_EQ(parameters["scoreRegattas"], "10000,20000");
  EXPECT_EQ(parameters["canJoinRegattaAfterStart"], "true");
  EXPECT_EQ(parameters["lastSeasonEndTime"], "7000");
  EXPECT_EQ(parameters["regattaStart"], "1780272000");
  EXPECT_EQ(RegattaParameters::ScoreRegattas({}), "");
}

}  // namespace
}  // namespace Tidewell
