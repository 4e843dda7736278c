/*
 * Checks how saved offers pass between the old layout, where offers are grouped by state, and
 * records that carry a "state" field. A test stores a document in the pipe, hands a place in it to
 * the table or record overrider, and compares what is read or what the pipe then holds.
 */
#include "game/commerce/offers/model/offers_migration.h"

#include <gtest/gtest.h>

#include "base/json/json.h"
#include "game/profile/pipes/json_pipe.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class OffersMigrationTest : public EngineTest {
protected:
  // Storing makes a new pipe, and a place keeps the pipe it was made with, so Place has to be
  // called after Store.
  void Store(std::string_view document) { _pipe = New<JsonPipe>(Json::Parse(document)); }
  OverriddenValue Place(std::string path) { return {.LegacyPath = path, .CurrentPath = path, .Pipe = _pipe}; }
  std::string Stored() const { return _pipe->JToken().ToText(); }

  Ref<IPipe> _pipe = New<JsonPipe>();
  Ref<OffersValueOverrider> _tableOverrider = New<OffersValueOverrider>();
  OffersValueOverrider& _table = *_tableOverrider;
  Ref<OfferValueOverrider> _recordOverrider = New<OfferValueOverrider>();
  OfferValueOverrider& _record = *_recordOverrider;
};

TEST_F(OffersMigrationTest, TheTableReadsEveryGroupWithItsStateAndTheLaterGroupWins) {
  // Offer "a" is twice in the skipped list and also started: it comes out once, as started, with
  // its end. "skipped_server" gives the state "skipped", and "smartDrop" is no group of offers, so
  // it adds nothing.
  Store(R"({"offers": {"skipped": ["a", "b", "a"], "started": {"a": {"endTime": 9}}, "skipped_server": {"c": {}},
            "pending": {"d": {"uid": "d"}}, "complete": {"e": {}}, "smartDrop": {"a": 1}}})");
  EXPECT_EQ(_table.Read(Place("offers"), typeid(Json))->ToText(),
            R"({"a":{"endTime":9,"state":"started"},"b":{"state":"skipped"},"c":{"state":"skipped"},)"
            R"("d":{"uid":"d","state":"pending"},"e":{"state":"complete"}})");

  // Uids of completed offers without records are dropped until the clean-up makes records of them.
  Store(R"({"offers": {"complete": ["e"], "started": {}}})");
  EXPECT_EQ(_table.Read(Place("offers"), typeid(Json))->ToText(), "{}");
  // Reading also changes the store: the bare list of completed uids is gone afterwards.
  EXPECT_EQ(Stored(), R"({"offers":{"started":{}}})");
}

TEST_F(OffersMigrationTest, ARecordIsFoundInTheGroupsBesideItsPlace) {
  Store(R"({"offers": {"skipped": ["a"], "started": {"a": {}, "b": {"seen": true}}, "complete": {"c": {}}}})");
  // Here the skipped list wins for an offer in two groups, while the table read above lets started
  // win.
  EXPECT_EQ(_record.Read(Place("offers.a"), typeid(Json))->ToText(), R"({"state":"skipped"})");
  EXPECT_EQ(_record.Read(Place("offers.b"), typeid(Json))->ToText(), R"({"seen":true,"state":"started"})");
  EXPECT_EQ(_record.Read(Place("offers.c"), typeid(Json))->ToText(), R"({"state":"complete"})");
  EXPECT_FALSE(_record.Read(Place("offers.z"), typeid(Json)));
}

TEST_F(OffersMigrationTest, ARecordIsWrittenIntoTheGroupOfItsStateAndLeavesTheOthers) {
  Store(R"({"offers": {"skipped_server": {"a": {}}, "pending": {"a": {}}, "closed": ["a"]}})");
  _record.Write(Place("offers.a"), PipeValue::Of(Json::Parse(R"({"state": "started", "endTime": 5})")));
  // The write removes "a" from all three old groups but leaves them standing empty.
  EXPECT_EQ(
      Stored(),
      R"({"offers":{"skipped_server":{},"pending":{},"closed":[],"started":{"a":{"state":"started","endTime":5}}}})");

  // A skipped record without an end is closed; a skipped one with an end keeps its record.
  _record.Write(Place("offers.a"), PipeValue::Of(Json::Parse(R"({"state": "skipped"})")));
  EXPECT_EQ(Stored(), R"({"offers":{"skipped_server":{},"pending":{},"closed":["a"],"started":{}}})");
  _record.Write(Place("offers.a"), PipeValue::Of(Json::Parse(R"({"state": "skipped"})")));
  EXPECT_EQ(_pipe->JToken()["offers"]["closed"].ToText(), R"(["a"])");
  _record.Write(Place("offers.b"), PipeValue::Of(Json::Parse(R"({"state": "skipped", "endTime": 1})")));
  EXPECT_EQ(_record.Read(Place("offers.b"), typeid(Json))->ToText(), R"({"state":"skipped","endTime":1})");

  // An idle record has no group, and removing a record takes it out of its group.
  _record.Write(Place("offers.c"), PipeValue::Of(Json::Parse(R"({"state": "complete"})")));
  _record.Remove(Place("offers.c"));
  _record.Write(Place("offers.d"), PipeValue::Of(Json::Parse(R"({"state": "idle"})")));
  EXPECT_EQ(Stored(), R"({"offers":{"skipped_server":{"b":{"state":"skipped","endTime":1}},"pending":{},)"
                      R"("closed":["a"],"started":{},"complete":{}}})");
}

TEST_F(OffersMigrationTest, TheCleanUpKeepsTheWhiteListAndMovesOrEndsRunningOffers) {
  Store(R"({"offers": {"skipped": ["old", "x"], "complete": ["done", "y", 3], "started": {"run": {"a": 1},
            "stop": {"b": 2}, "z": {}}, "skipped_server": {"gone": {"c": 3}}, "start_times": {"run": 100, "stop": 7,
            "z": 1, "bad": "x"}, "smartDrop": {"run": 5}, "pending": {"p": {}}}})");
  // The list must be in place before the migration runs. Ids missing from it leave the lists and
  // the started offers, so "x", "y" and "z" vanish. A running offer named in _restartOffers is
  // copied under its new id, and one named in _skippedOdderData ends as skipped under its new id.
  const auto whiteList = New<MigrationOffersWhiteListConfig>();
  whiteList->_offersIds = {"old", "done", "run", "stop", "gone", "bad"};
  whiteList->_skippedOdderData = {{"stop", "stop2"}, {"gone", "gone2"}};
  whiteList->_restartOffers = {{"run", "run2"}, {"done", "done2"}};
  _table._whiteList = whiteList;
  Await(_table.InitializeFirstTimeMigration(Place("offers")));

  const Json offers = _pipe->JToken()["offers"];
  // "run" hands its start time to "run2"; "bad" is on the white list, yet its time is text and
  // goes.
  EXPECT_EQ(offers["start_times"].ToText(), R"({"run2":100})");
  EXPECT_EQ(offers["skipped"].ToText(), R"(["old","stop2"])");
  EXPECT_EQ(offers["started"].ToText(), R"({"run":{"a":1},"run2":{"a":1}})");
  EXPECT_EQ(offers["smartDrop"].ToText(), R"({"run":5})");
  EXPECT_EQ(offers["pending"].ToText(), R"({"p":{}})");
  const Json& skippedServer = offers["skipped_server"];
  EXPECT_EQ(skippedServer["gone"], Json::Object({{"c", 3}}));
  EXPECT_EQ(skippedServer["gone2"], Json::Object({{"c", 3}}));
  // Restarting a completed offer makes an idle record under the new name, while "done" stays
  // completed.
  EXPECT_EQ(skippedServer["done2"]["state"], Json("idle"));
  EXPECT_EQ(offers["complete"]["done"]["endTime"], Json(2147483647));
  EXPECT_EQ(offers["complete"].Size(), 1u);

  // The table now reads the completed offer with its full record.
  EXPECT_EQ((*_table.Read(Place("offers"), typeid(Json)))["done"]["state"], Json("complete"));
}

TEST_F(OffersMigrationTest, AWholeLegacyTableConvertsAtOnce) {
  const Json converted = OffersModelV0ToV1::Migrate(Json::Parse(
      R"({"started": {"a": {"endTime": 3}}, "complete": ["b"], "smartDrop": {"a": 2}, "start_times": {"b": 9},
          "skipped_server": {"c": {}}, "other": {}})"));
  // The extra tables are folded into the records: "a" gains its smart drop and "b", a bare uid,
  // its start time. "c" takes the group's name as its state, unlike in the table read above. The
  // unknown group "other" logs the one error.
  EXPECT_EQ(converted.ToText(), R"({"a":{"state":"started","endTime":3,"smartDrop":2},)"
                                R"("b":{"state":"complete","start_time":9},"c":{"state":"skipped_server"}})");
  EXPECT_EQ(TakeErrors(), 1);
  EXPECT_EQ(OffersModelV0ToV1::Migrate(Json()).ToText(), "{}");
}

}  // namespace
}  // namespace Tidewell
