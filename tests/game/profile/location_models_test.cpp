/*
 * Checks how a location's saved record turns into models and back: items with their migrations,
 * contracts, orders, the daily gift, the gift counter and the location's own state. Most tests
 * write a small profile, start the game on it, read through the models and compare either the
 * values or the JSON left in the saved state. Item configs have to be in place before the game
 * starts, because the migration tables come from them. Where a test writes through Pipe, the
 * models are expected to see the change at once.
 */
#include "game/core/time/time_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/compensation/compensation_model.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/order.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/daily_gift_model.h"
#include "game/profile/locations/gift_counter_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/config_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// The items of a location "isle", which the game itself never opens.
class LocationModelsTest : public ProfileTest {
protected:
  // The migration text goes into the config as it is, so it has to be a JSON object; the default
  // one holds no rules.
  void AddItemConfig(const std::string& uid, const std::string& migration = "{}") {
    SetContent("test/LocationItems/" + uid + ".json",
               R"({"$type": "LocationItemConfig", "_migration": )" + migration + "}");
  }

  void StartWithItems(const std::string& items) {
    // The saved version is what a config's _resetVersion is measured against, so a reset at minor
    // 6 applies to these items.
    StartWithState(R"({"currentVersion": "0.5.0", "locations": {"isle": {"location_items": )" + items + "}}}");
  }

  // The location is created when the profile has none, so a test may start without any state for
  // it.
  Ref<ILocationModel> Isle() { return Await(Model<ILocationsModel>()->GetOrCreateLocationModel("isle")); }
  Ref<ILocationItemsModel> Items() { return Await(Isle()->GetLocationItemsModel()); }
  std::vector<Ref<ILocationItemModel>> Records() { return Await(Items()->GetLocationItemModels()); }
  Json SavedItems() { return SavedState()["locations"]["isle"]["location_items"]; }
};

TEST_F(LocationModelsTest, AnItemIsSavedInTheLegacyLayoutAndComesBackWhole) {
  AddItemConfig("test_mill");
  StartGame();
  // Storing an item whose config exists but isn't loaded raises an error, so the config is loaded
  // first.
  Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("test_mill").Execute());

  const Json record =
      Json::Parse(R"({"uid":"test_mill","col":3,"row":4,"state":"busy","endTime":70,"cs_time":60,"insects":2,
      "data":{"res":5},"contractStates":[{"id":"flour","count":1,"maxCount":9}],
      "contracts":[{"id":"flour","timestamp":100,"processing":true},{}]})");
  // The record is given in the object layout, with one object a contract, while saving writes flat
  // lists. The test covers both directions: this form is read, the flat one is written and then
  // read again after the restart.
  const auto item = LocationItemModel::FromJson(record);
  Items()->SetLocationItemModel(12, item);
  // Several members change their names on the way: endTime 70 becomes buildTime 70 and insects 2
  // becomes bees 2. The two contracts give maxContracts 2, but only the one with an id is written,
  // as four values in a row. A contract state takes three: id, count and maximum.
  EXPECT_EQ(SavedItems()["12"],
            Json::Parse(R"({"uid":"test_mill","col":3,"row":4,"state":"busy","cs_time":60,"maxContracts":2,
      "contracts":["flour",100,true,false],"contractStates":["flour",1,9],"currentOrderIndex":0,"data":{"res":5},"bees":2,"buildTime":70})"));

  RestartGame();
  const auto loaded = Cast<LocationItemModel>(Records().at(0));
  EXPECT_EQ(loaded->ItemId(), 12u);
  EXPECT_EQ(loaded->ToJson(), item->ToJson());
}

TEST_F(LocationModelsTest, TablesRenameDropAndResetItems) {
  // A state rule with a "To" renames the state; one without it drops the item. The config's column
  // 12 also takes the place of the stored column, while the row stays.
  AddItemConfig("test_well", R"({"_column": 12, "_objectMigrations": [{"From": "test_well", "StateMigrations": [
      {"From": "dry", "To": "broken"}, {"From": "gone"}]}]})");
  AddItemConfig("test_gate", R"({"_column": 7, "_resetVersion": {"_minor": 6}})");
  StartWithItems(
      R"({"1": {"uid": "test_well", "state": "dry", "col": 1, "row": 2}, "2": {"uid": "test_well", "state": "gone"},
      "3": {"uid": "old_signpost"}, "4": {"uid": "test_gate", "state": "open", "col": 1}})");
  // Entering the town has already forgotten it.
  Model<IStateModel>()->SetPreviousSessionVersion("0.5.0");

  const auto records = Records();
  // Of four stored items two are left: the well in state "gone" and the signpost are dropped. The
  // gate stays but loses its state "open", since 0.5.0 is older than its reset version, and takes
  // column 7.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->State(), "broken");
  EXPECT_EQ(records[0]->AxialPosition(), (Vector2Int{12, 2}));
  EXPECT_EQ(records[1]->State(), "");
  EXPECT_EQ(records[1]->Column(), 7);
  // The infos still cover all four stored items, so their count can't stand in for the number of
  // models.
  EXPECT_EQ(Items()->LocationItemInfos().size(), 4u);

  // Writing runs the table backwards: the model says "broken", but the save gets "dry" again, the
  // name it was stored under.
  Items()->SetLocationItemModel(1, records[0]);
  EXPECT_EQ(SavedItems()["1"]["state"], Json("dry"));
}

TEST_F(LocationModelsTest, ANewParentNeverTakesTheIdOfAStoredRecord) {
  // Two bridge parts in state "a" are joined under one new parent, "whole", which starts in its
  // default state and keeps the parts as sub-models.
  AddItemConfig("test_bridge", R"({"_objectMigrations": [
      {"From": "test_bridge", "UnionParentUid": "whole", "StateMigrations": [{"From": "a", "To": "idle"}]},
      {"From": "whole", "IsUnionParent": true, "DefaultParentState": "joined"}]})");
  AddItemConfig("test_rock");
  StartWithItems(R"({"5": {"uid": "test_rock"}, "6": {"uid": "test_bridge", "state": "a"},
      "7": {"uid": "test_bridge", "state": "a"}, "8": {"uid": "old_signpost"}})");

  const auto parent = Records().at(1);
  // The highest stored id is 8, held by the signpost, so the parent gets 9. Counting only the
  // items that become models would give 8 and collide with that record.
  EXPECT_EQ(parent->ItemId(), 9u);
  EXPECT_EQ(parent->State(), "joined");
  EXPECT_EQ(parent->SubModels().size(), 2u);
}

TEST_F(LocationModelsTest, ASkippedContractMovesTheOthersUpAndIsSavedWithTheItemsData) {
  AddItemConfig("test_mill");
  // Each contract takes four values: id, time and two flags. The middle one is the contract that
  // gets skipped.
  StartWithItems(R"({"1": {"uid": "test_mill", "maxContracts": 3, "data": {"res": 5}, "contracts": [
      "a", 4000000100, true, false, "old_kelp_stew", 4000000160, false, false, "c", 4000000190, false, false]}})");

  // Three slots remain because maxContracts is 3, though only two contracts are left in them.
  // Reading the records is also what writes the corrected item back, as nothing here stores it
  // explicitly.
  EXPECT_EQ(Records().at(0)->Contracts().size(), 3u);
  const Json saved = SavedItems()["1"];
  // The last contract keeps its own length, not its old end: it ran from 4000000160 to 4000000190,
  // 30 seconds, so after the first one's 4000000100 it now ends at 4000000130.
  EXPECT_EQ(saved["contracts"].ToText(), R"(["a",4000000100,true,false,"c",4000000130,false,false])");
  EXPECT_EQ(saved["data"]["res"], Json(5));
}

TEST_F(LocationModelsTest, ThePlaceholderServesUntilTheRealConfigIsLoaded) {
  AddItemConfig("test_well", R"({"_flashColumn": 40})");
  StartWithItems(R"({"1": {"uid": "unheard_of", "state": "idle"}})");
  EXPECT_EQ(Records().at(0)->Uid(), "unheard_of");
  // An unknown uid is reported but its record survives. The message differs from the one below,
  // for a config that exists and merely isn't loaded yet.
  EXPECT_EQ(TakeErrors("unheard_of wasn't found"), 1);

  const auto well = New<LocationItemModel>(2);
  well->uid = "test_well";
  Items()->SetLocationItemModel(2, well);
  EXPECT_EQ(TakeErrors("test_well exists but wasn't loaded"), 1);
  Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("test_well").Execute());
  // The record has no column of its own; with the real config loaded, the second store fills in 40
  // from _flashColumn.
  Items()->SetLocationItemModel(2, well);
  EXPECT_EQ(SavedItems()["2"]["col"], Json(40));
}

TEST_F(LocationModelsTest, CompensatedItemsLeaveTheTownForTheCompensationList) {
  SetContent("profile/ICompensationConfig.json",
             R"({"$type": "CompensationConfig", "_groups": [{"_items": [{"_uid": "statue"}]}]})");
  StartWithState(
      R"({"locations": {"town": {"location_items": {"90001": {"uid": "statue"}, "90002": {"uid": "statue"}}}}})");

  // Two statues put the uid on the list once, while both item ids are remembered as removed.
  EXPECT_EQ(*Model<ICompensationModel>()->ItemUIds(), std::vector<std::string>{"statue"});
  EXPECT_EQ(Model<IRemovedLocationItemsModel>()->ItemIds(), (std::vector<uint32_t>{90001, 90002}));
  EXPECT_FALSE(Pipe().IsPathExist("locations.town.location_items.90001"));
}

TEST_F(LocationModelsTest, ALocationIsClosedAndRemovedButNeverTheTown) {
  StartWithState(R"({"event_locations": {"isle": {}}, "locations": {"isle": {"counter": 2, "event_state": {"a": 1}},
      "town": {"startedTime": 5, "daily_gift": {"arriveTime": 1, "tries": 3}}}})");
  const auto isle = Isle();
  // The stored event_state is an object, not a state's name, and the event reads as closed.
  EXPECT_EQ(isle->EventState(), LocationState::Closed);
  isle->Close(LocationState::Completed);
  // Closing clears the record down to a version of -1 and the final state; the counter and
  // event_state are gone.
  EXPECT_EQ(isle->ModelToken().ToText(), R"({"version":-1,"state":"complete"})");

  EXPECT_TRUE(Model<ILocationsModel>()->TryRemove("isle"));
  // The model outlives its location here. A write through it must not bring the removed path back
  // into the save.
  isle->SetSpentEnergy(5);
  EXPECT_FALSE(Pipe().IsPathExist("locations.isle"));
  EXPECT_FALSE(Pipe().IsPathExist("event_locations.isle"));

  // Closing the town is refused with one error and its state stays Started.
  Model<ILocationModel>()->Close(LocationState::Closed);
  EXPECT_EQ(TakeErrors("Town can't be closed!"), 1);
  EXPECT_EQ(Model<ILocationModel>()->GetLocationState(), LocationState::Started);
  // The stored 3 tries are gone because a daily gift with an "arriveTime" is dropped whole.
  EXPECT_EQ(Model<IDailyGiftModel>()->Tries(), 0u);
}

// A run is whole seconds: less than one is no run at all, and a length set is stored without its fraction.
TEST_F(LocationModelsTest, ALocationsRunIsWholeSeconds) {
  StartWithState(R"({"locations": {"isle": {"mapUID": "  "}}})");
  const auto isle = Isle();
  // A map uid of blanks counts as none, and the location's own id is used.
  EXPECT_EQ(isle->MapUid(), "isle");
  for (const auto& [stored, seconds] : {std::pair{"0", 0}, {"0.5", 0}, {"-3", 0}, {"90", 90}}) {
    Pipe().Write("locations.isle.duration", Json::Parse(stored));
    EXPECT_EQ(isle->Duration(), FromSeconds(seconds)) << stored;
  }
  isle->SetDuration(FromSeconds(90.7));
  // Setting no duration leaves the stored one in place instead of erasing it.
  isle->SetDuration(std::nullopt);
  EXPECT_EQ(Pipe().Read<Json>("locations.isle.duration").ToText(), "90");
}

TEST_F(LocationModelsTest, TheCupsOfTheDailyGiftKeepTheirPlaces) {
  StartWithState(R"({"locations": {"town": {"daily_gift": {"items": null, "state": "0"}}}})");
  const auto gift = Model<IDailyGiftModel>();
  // A stored "0" reads as no visit yet, so the boat moored in the town came on its first visit, with the presets.
  EXPECT_EQ(gift->Items().size(), 9u);
  EXPECT_EQ(gift->State(), ThimblesDeskState::Idle);

  // Each cup is saved as uid, place, priority and a flag, which is true for the coin and false for
  // the blank uid. The place comes from the order of the list, so the blank cup keeps place 1.
  gift->SetItems({{.ConsumableUid = "coin", .Priority = 5}, {.ConsumableUid = " ", .Priority = 1}});
  EXPECT_EQ(Pipe().Read<Json>("locations.town.daily_gift.items").ToText(), R"([["coin",0,5,true],[" ",1,1,false]])");
  EXPECT_EQ(gift->Items().at(1).Index, 1);
}

TEST(OrdersMigration, SplitsAndJoinsTheRewards) {
  const auto legacy =
      Json::Parse(R"([{"gives": {"exp": 5, "coins": 0, "wood": 2, "diamond": 1}, "givesVector": {"wood": 3}}])");
  const auto orders = LocationItemMigrationData::MigrateOrdersFrom(legacy.As<std::vector<Ref<OldOrders>>>());
  // Zero amounts are left out, exp becomes xp, and the vector's 3 wood replaces the 2 in "gives"
  // rather than adding to it.
  EXPECT_EQ(Json::From(orders.at(0)->Gives).ToText(), R"({"xp":5,"wood":3,"diamond":1})");
  EXPECT_TRUE(orders[0]->CanSkip);

  // On the way back the rewards are split again: xp and diamond go to "gives", wood to
  // "givesVector".
  const Json back = LocationItemMigrationData::MigrateOrdersTo(orders).at(0)->ToJson();
  EXPECT_EQ(back["gives"].ToText(), R"({"exp":5,"diamond":1})");
  EXPECT_EQ(back["givesVector"].ToText(), R"({"wood":3})");
}

// The boat's customers share one count towards the next gift. A player who counted by customer before there was a
// common count starts it near the gift; a player with no count starts from nothing.
TEST_F(LocationModelsTest, TheCommonGiftCountStartsAtNothingOrNearTheGiftForOldCounts) {
  // Any object without a common count starts at 6, even an empty one, and the shopper's 2 plays no
  // part in it. A missing or null member gives 0.
  for (const auto& [counts, common] : {std::pair{"", 0},
                                       {R"(, "gifts_counter": null)", 0},
                                       {R"(, "gifts_counter": {})", 6},
                                       {R"(, "gifts_counter": {"shopper": 2})", 6},
                                       {R"(, "gifts_counter": {"common": 3})", 3}}) {
    StartWithState(std::string(R"({"locations": {"town": {"state": "started")") + counts + "}}}");
    EXPECT_EQ(Model<IGiftCounterModel>()->GetGiftCount(), common) << counts;
  }
}

TEST_F(LocationModelsTest, ADailyGiftNotYetVisitedReadsItsDefaultsAndOddStatesAsIdle) {
  StartWithState(R"({"locations": {"town": {}}})");
  const auto gift = Model<IDailyGiftModel>();
  // Starting in the town may already have written a gift, so it is removed to make the getters
  // fall back to their defaults.
  Pipe().Remove("locations.town.daily_gift");
  EXPECT_TRUE(gift->Items().empty());
  EXPECT_EQ(gift->State(), ThimblesDeskState::Initial);
  EXPECT_TRUE(gift->UsePriorities());
  // The largest value marks an offset that was never set, which keeps it apart from a real 0.
  EXPECT_EQ(gift->ArrivingTimeOffset(), UINT32_MAX);
  EXPECT_EQ(gift->AwayTime(), 0u);
  EXPECT_EQ(gift->FreeShuffles(), 0);
  for (const char* stored : {"0", "\"0\"", "\"\"", "\"  \""}) {
    Pipe().Write("locations.town.daily_gift.state", Json::Parse(stored));
    EXPECT_EQ(gift->State(), ThimblesDeskState::Initial) << stored;
  }
  // The state is recognized whatever its case, but the odd spelling costs one error.
  Pipe().Write("locations.town.daily_gift.state", Json::Parse("\"IDLE\""));
  EXPECT_EQ(gift->State(), ThimblesDeskState::Idle);
  EXPECT_EQ(TakeErrors(""), 1);
  // Initial is only ever read, never stored: setting it writes "idle" and reports an error.
  gift->SetState(ThimblesDeskState::Initial);
  EXPECT_EQ(Pipe().Read<Json>("locations.town.daily_gift.state").ToText(), "\"idle\"");
  EXPECT_EQ(TakeErrors(""), 1);
  gift->SetUsePriorities(false);
  EXPECT_FALSE(gift->UsePriorities());
  Pipe().Remove("locations.town.daily_gift.usePriorities");
  EXPECT_TRUE(gift->UsePriorities());
  gift->SetArrivingTimeOffset(7);
  EXPECT_EQ(gift->ArrivingTimeOffset(), 7u);
}

// A daily gift stored in the layout of an older client, told by its "arriveTime", is dropped whole; any other is kept.
TEST_F(LocationModelsTest, OnlyADailyGiftOfTheOlderLayoutIsDropped) {
  for (const auto& [stored, diamondTries] :
       {std::pair{R"({"arriveTime": 1, "diamondTries": 2})", 0}, {R"({"diamondTries": 2})", 2}}) {
    StartWithState(std::string(R"({"locations": {"town": {"daily_gift": )") + stored + "}}}");
    // In the first case the tries go with the rest of the gift, so the stored 2 reads as 0.
    EXPECT_EQ(Model<IDailyGiftModel>()->DiamondTries(), diamondTries) << stored;
    EXPECT_FALSE(Pipe().IsPathExist("locations.town.daily_gift.arriveTime"));
    StopGame();
  }
}

}  // namespace

}  // namespace Tidewell
