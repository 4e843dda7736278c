/*
 * Checks how FreshMap puts a location record on another map and how FreshStart begins a run on it,
 * using a record that still carries the traces of an earlier run. Before each test the fixture
 * registers two location configs, starts the game and fills the record. The tests then apply one
 * of the two operations and read the record back through the profile's models. FreshStart takes
 * its kept parts as a FreshMap::Keeps value, so the cases of the first test also tell what a start
 * leaves behind.
 */
#include "game/location/lifecycle/fresh_map.h"

#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/services/content/commands/config_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// A record "isle" left on the map "old" by an earlier run: a character on it, an item, a removed item, the run's id.
class FreshMapTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    SetContent("test/Locations/isle.json", R"({"$type": "LocationConfig", "_locationType": "TemporaryExpedition",
      "_version": 4, "_startMaps": [{"_uid": "isle_start"}],
      "_maps": [{"_uid": "isle_a", "_locationPrefabReference": "Town/Map"}]})");
    // Unlike isle, this config has no _startMaps, so a start from it can find a map only in _maps.
    SetContent("test/Locations/bare.json", R"({"$type": "LocationConfig", "_locationType": "TemporaryExpedition",
      "_version": 4, "_maps": [{"_uid": "bare_a", "_locationPrefabReference": "Town/Map"}]})");
    SetContent("test/LocationItems/test_well.json", R"({"$type": "LocationItemConfig"})");
    StartGame();
    Await(LoadLocationItemConfigCommand<BaseLocationItemConfig>("test_well").Execute());
    LeaveTheEarlierRun();
  }

  // May be called again on a record that is already filled: the ids 7 and 12 are fixed, so a
  // repeat leaves one removed item and one item instead of adding more.
  void LeaveTheEarlierRun() {
    const auto record = Isle();
    record->SetMapUid("old");
    record->SetLocationState(LocationState::Completed);
    record->SetEventState(LocationState::Closed);
    record->SetCharacterPosition({3, 4});
    record->SetVersion(1);
    record->SetId("old_run");
    Await(record->GetRemovedLocationItemsModel())->Add(7);
    Await(record->GetLocationItemsModel())
        ->SetLocationItemModel(12,
                               LocationItemModel::FromJson(Json::Parse(R"({"uid": "test_well", "col": 1, "row": 1})")));
  }

  Ref<ILocationModel> Isle() { return Await(Model<ILocationsModel>()->GetOrCreateLocationModel("isle")); }
  Ref<ILocationConfig> Config(const std::string& uid) {
    return Await(TryLoadLocationConfigCommand<ILocationConfig>(uid).Execute()).Config;
  }
  size_t Items() { return Await(Await(Isle()->GetLocationItemsModel())->GetLocationItemModels()).size(); }
  size_t RemovedItems() { return Await(Isle()->GetRemovedLocationItemsModel())->ItemIds().size(); }

  // Each call builds a new object with the same values, so a test can pass one to Apply and
  // compare the record with another.
  static Ref<EventLocationData> Run() {
    auto run = New<EventLocationData>();
    run->Id = "new_run";
    run->StartTime = DateTime::FromUnixSeconds(1'000);
    run->EndTime = DateTime::FromUnixSeconds(2'000);
    return run;
  }
};

TEST_F(FreshMapTest, PuttingARecordOnAMapLetsTheLastMapGoAsAsked) {
  struct Case {
    FreshMap::Keeps Kept;
    size_t Items;
    size_t RemovedItems;
    Vector2Int Character;
  };
  // The position (-1, -1) is what a record holds once its character is let go. Keeping the items
  // also keeps the list of removed ones, but not the character.
  const Case cases[] = {{FreshMap::Keeps::Nothing, 0, 0, {-1, -1}},
                        {FreshMap::Keeps::Items, 1, 1, {-1, -1}},
                        {FreshMap::Keeps::Everything, 1, 1, {3, 4}}};
  for (const auto& [kept, items, removed, character] : cases) {
    SCOPED_TRACE(static_cast<int>(kept));
    // The case before may have emptied the record, so it is filled anew; otherwise the counts of 1
    // could not be told from leftovers.
    LeaveTheEarlierRun();
    Await(FreshMap{.MapUid = "isle_a", .Kept = kept}.PutOn(Isle()));
    EXPECT_EQ(Isle()->MapUid(), "isle_a");
    EXPECT_EQ(Isle()->GetLocationState(), LocationState::Idle);
    EXPECT_EQ(Items(), items);
    EXPECT_EQ(RemovedItems(), removed);
    EXPECT_EQ(Isle()->CharacterPosition(), character);
  }
}

// The shared steps always: a start map, Idle, the run's times; the rest only when the place asks for it.
TEST_F(FreshMapTest, AFreshStartTakesOnlyTheRulesItIsGiven) {
  const auto record = Isle();
  // With the default rules the items survive and the version stays 1, although the config says 4.
  // The config has a single start map, so the draw can only give isle_start.
  Await(FreshStart{}.Apply(Config("isle"), record, Run()));
  EXPECT_EQ(record->MapUid(), "isle_start");
  EXPECT_EQ(record->GetLocationState(), LocationState::Idle);
  EXPECT_EQ(record->StartedTime(), Run()->StartTime);
  EXPECT_EQ(record->EndTime(), Run()->EndTime);
  EXPECT_EQ(record->EventState(), LocationState::Closed);
  EXPECT_EQ(record->Id(), "old_run");
  EXPECT_EQ(record->Version(), 1);
  EXPECT_EQ(Items(), 1u);

  // Runs on the same record, so what differs from the expectations above comes from the rules
  // given here. The counter of 9 shows that Also receives this very record.
  Await(FreshStart{
      .StartsTheEvent = true,
      .TakesTheRunsId = true,
      .TakesVersion = FreshStart::Version::FromConfig,
      .Kept = FreshMap::Keeps::Nothing,
      .Also = [](Ref<ILocationModel> own) {
        own->SetCounter(9);
      }}.Apply(Config("isle"), record, Run()));
  EXPECT_EQ(record->EventState(), LocationState::Started);
  EXPECT_EQ(record->Id(), "new_run");
  EXPECT_EQ(record->Version(), 4);
  EXPECT_EQ(record->Counter(), 9);
  EXPECT_EQ(Items(), 0u);
  EXPECT_EQ(record->CharacterPosition(), Vector2Int(-1, -1));
}

// A version that the record holds stays unless the place takes the config's; without start maps only a place that
// allows it draws from all maps, and a start with nothing to draw changes nothing.
TEST_F(FreshMapTest, AStartWithoutStartMapsDrawsFromAllOnlyWhenAllowed) {
  const auto record = Isle();
  // The run's id is asked for as well, so finding old_run afterwards shows that the failed draw
  // comes before any of these writes.
  EXPECT_THROW(Await(FreshStart{.TakesTheRunsId = true}.Apply(Config("bare"), record, Run())), Error);
  EXPECT_EQ(record->MapUid(), "old");
  EXPECT_EQ(record->Id(), "old_run");
  EXPECT_EQ(record->GetLocationState(), LocationState::Completed);

  // The record already holds version 1, so SetWhenUnset passes over the config's 4.
  Await(FreshStart{.AnyMapWithoutStartMaps = true, .TakesVersion = FreshStart::Version::SetWhenUnset}.Apply(
      Config("bare"), record, Run()));
  EXPECT_EQ(record->MapUid(), "bare_a");
  EXPECT_EQ(record->Version(), 1);
}

}  // namespace
}  // namespace Tidewell
