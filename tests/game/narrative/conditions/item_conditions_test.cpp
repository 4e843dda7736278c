/*
 * Exercises the conditions that look at map items, storages, animal houses, the selected item and
 * open tiles. A test sets up a state, builds a condition from a JSON fragment with Make, runs it
 * with Check and compares the result. In the conditions that report changes, the second field of
 * CheckResult is true on the check that first sees the change and false on the next, so the number
 * and order of checks matter. Several tests also cast the condition to a quest description to read
 * its counter or follow its lens. Content faults must be collected with TakeErrors.
 */
#include "base/text/format.h"
#include "game/core/session/session.h"
#include "game/economy/animals/yard_state.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/lens/find_location_item_with_tool_command.h"
#include "game/economy/consumables/lens/tool_search_config.h"
#include "game/economy/storage/storage_kind.h"
#include "game/economy/storage/storage_utility.h"
#include "game/expeditions/expedition_location_logic_provider.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/orders/model/i_order.h"
#include "game/orders/state/i_order_state.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/game/narrative/conditions/condition_test.h"

namespace Tidewell {
namespace {

// The starter town has six fields, in columns 24 and 26 and rows 23, 25 and 27, and one bench.
class ItemConditionsTest : public ConditionTest {};

TEST_F(ItemConditionsTest, ItemsAreCountedByConfigAndStoredStateOrElseByKind) {
  StartGame();
  struct Case {
    const char* fields;
    uint32_t count;
  };
  // Configs win over the kind: the field config together with the kind "bench" still counts 6
  // fields. States without a config count nothing, although the fields are idle and the kind
  // "field" alone gives 6. With no filter the count is 0, not the number of all items.
  for (const auto& [fields, count] : {
           Case{R"("_locationItemConfigs": ["LocationItems/field"])", 6},
           Case{R"("_locationItemConfigs": ["LocationItems/field"], "_states": ["idle"])", 6},
           Case{R"("_locationItemConfigs": ["LocationItems/field"], "_states": ["ripe"])", 0},
           Case{R"("_locationItemConfigs": ["LocationItems/field"], "_locationItemKind": "bench")", 6},
           Case{R"("_states": ["idle"], "_locationItemKind": "field")", 0},
           Case{R"("_locationItemKind": "field")", 6},
           Case{"", 0},
       }) {
    // The expected number goes in as the minimum, so Result would also hold for a larger count.
    // The comparison with Count() is what pins the exact number, and it alone has meaning for the
    // rows with 0.
    const auto condition = Make("LocationItemCountCondition", Format(R"("_minCount": {}, )", count) + fields);
    EXPECT_EQ(As<ICountProvidingCondition>(condition)->Count(), count) << fields;
    EXPECT_TRUE(Check(condition).Result) << fields;
  }

  // An empty entry is a fault of the content, which counts nothing wherever it stands.
  const auto gap = Make("LocationItemCountCondition", R"("_locationItemConfigs": ["LocationItems/field", null],
      "_minCount": 1)");
  // The six fields would meet the minimum of 1 on their own, so a false result shows that the null
  // entry spoils the whole list and is not just skipped.
  EXPECT_EQ(Check(gap), (CheckResult{false, false}));
  EXPECT_EQ(TakeErrors("Serialized LocationItemConfig is null"), 2) << "at the start, and at the check";
}

// The same condition object is kept through the whole test, because the change flag depends on
// what its earlier checks saw.
TEST_F(ItemConditionsTest, ACountReportsAChangeOnlyWhenTheMapChangedAndShowsAtMostItsTarget) {
  StartGame();
  // Minimum and maximum are both 7, so exactly one count passes: the six starter fields fall
  // short, the first added field fits and the second goes past it.
  const auto condition = Make("LocationItemCountCondition", R"("_locationItemConfigs": ["LocationItems/field"],
      "_minCount": 7, "_maxCount": 7)");
  const auto description = As<IQuestDescription>(condition);
  EXPECT_EQ(Check(condition), (CheckResult{false, false}));
  EXPECT_EQ(description->CountText(), "6/7");
  CreateItem("field", FreeSpot());
  EXPECT_EQ(Check(condition), (CheckResult{true, true}));
  // No field was added since the last check, so the result stays true and the change flag drops.
  EXPECT_EQ(Check(condition), (CheckResult{true, false}));
  CreateItem("field", FreeSpot());
  EXPECT_EQ(Check(condition), (CheckResult{false, true})) << "above its maximum";
  // Eight fields stand on the map, but the text is cut to the target. "7/7" therefore appears
  // although the check has just failed, and the text can't be used to tell whether the condition
  // holds.
  EXPECT_EQ(description->CountText(), "7/7");
  EXPECT_TRUE(description->ShowCounter());
}

// Fields of the condition combine as filters: column 24, row 27 and "idle" must all fit the same
// item, while a filter that is left out does not restrict the search.
TEST_F(ItemConditionsTest, AStateConditionFindsItemsByStateAndCell) {
  StartGame();
  struct Case {
    const char* fields;
    bool holds;
  };
  // An entry in _locationItemInfos whose _uid is the searched item decides by its own cell: (24,
  // 23) holds in spite of _columnIndex 99, and (1, 1) fails. An entry for another uid leaves the
  // common filter in force, so the bench row is judged by column 26. With _checkFirstItemState the
  // order of the states matters: "idle, ripe" holds for idle fields and "ripe, idle" does not.
  for (const auto& [fields, holds] : {
           Case{R"("_columnIndex": 26)", true},
           Case{R"("_columnIndex": 30)", false},
           Case{R"("_columnIndex": 24, "_rowIndex": 27, "_states": ["idle"])", true},
           Case{R"("_states": ["ripe"])", false},
           Case{R"("_locationItemInfos": [{"_uid": "field", "_column": 24, "_row": 23}], "_columnIndex": 99)", true},
           Case{R"("_locationItemInfos": [{"_uid": "field", "_column": 1, "_row": 1}])", false},
           Case{R"("_locationItemInfos": [{"_uid": "bench", "_column": 1, "_row": 1}], "_columnIndex": 26)", true},
           Case{R"("_checkFirstItemState": true, "_states": ["idle", "ripe"])", true},
           Case{R"("_checkFirstItemState": true, "_states": ["ripe", "idle"])", false},
           Case{R"("_checkFirstItemState": true)", false},
       }) {
    const auto condition =
        Make("LocationItemStateCondition", std::string(R"("_locationItemConfig": "LocationItems/field", )") + fields);
    // The second field stays false even when the condition holds on its first check, unlike the
    // item count, which reports reaching its target as a change.
    EXPECT_EQ(Check(condition), (CheckResult{holds, false})) << fields;
  }
  EXPECT_EQ(TakeErrors("[LocationItemStateCondition] no state to judge the first item by"), 1)
      << "a first item to judge with no state to judge it by is a fault of the content, and said so";
}

TEST_F(ItemConditionsTest, AStateConditionWaitsBeforeItLooksAndARelease) {
  StartGame();
  const auto condition = Make("LocationItemStateCondition", R"("_locationItemConfigs": ["LocationItems/field"],
      "_columnIndex": 26, "_indicatingLocationItemConfigs": ["LocationItems/bench"])");
  // Check is called on the condition itself, not through the fixture's helper, so that the test
  // holds the unfinished task and can look at it in between.
  const Task<CheckResult> early = condition->Check(false);
  RunFor(50ms);
  // A condition that answered at once, without its wait, would fail here.
  EXPECT_FALSE(early.IsDone());
  RunFor(60ms);
  EXPECT_TRUE(Await(early).Result);

  const auto description = As<IOverrideLocationItemsQuestDescription>(condition);
  // Column 26 holds three of the six fields, in rows 23, 25 and 27. The items pointed at thus pass
  // the same column filter as the check.
  EXPECT_EQ(description->IndicatingLocationItems().size(), 3u);
  // The configs to indicate and the configs to search are kept apart: the quest points at the
  // bench while the condition looks for fields.
  EXPECT_EQ(description->IndicatingLocationItemConfigs().at(0)->Uid(), "bench");
  const auto search = As<ISearchLocationItemInfo>(condition);
  EXPECT_EQ(search->LocationItemsConfigs().at(0)->Uid(), "field");

  const Task<CheckResult> released = condition->Check(false);
  // The release comes while the second check is still waiting. Its task must then finish, and with
  // a false result, although the same search succeeded a moment ago; a task left pending would
  // block whoever awaits it.
  condition->Release();
  EXPECT_EQ(Await(released), (CheckResult{false, false}));
}

TEST_F(ItemConditionsTest, TheLensOfAToolLeadsToTheItemsThatAStateConditionNames) {
  // The config is replaced before the game starts. It ties wheat to a search node whose condition
  // names the bench without states or cells, so the config alone has to lead to the item.
  SetContent("economy/goods/IToolSearchConfig.json", R"({"$type": "ToolSearchConfig", "_consumables": [
      {"_consumable": "Consumables/wheat", "_searchNode": [{"$type": "ToolSearchInfoNode", "_searchCondition":
        {"$type": "LocationItemStateCondition", "_locationItemConfigs": ["LocationItems/bench"]}}]}]})");
  StartGame();
  // Ids are collected in a list and not in a single variable, so that a second pointer message
  // would show up too.
  std::vector<uint32_t> pointedAt;
  const auto listener = Message::LocationItem::ShowPointer::Subscribe(
      [&](const Message::LocationItem::ShowPointer& pointer) { pointedAt.push_back(pointer.LocationItem->ItemId()); });
  Await(FindLocationItemWithToolCommand{Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute()),
                                        {26, 30}}
            .Execute());
  Step(5);
  // Comparing the whole list proves both that the bench was pointed at and that this happened
  // once.
  EXPECT_EQ(pointedAt, std::vector<uint32_t>{Item("bench")->ItemId()});
}

TEST_F(ItemConditionsTest, ARemovedConditionReportsTheRemovalOnce) {
  StartGame();
  // The three conditions cover two ways to name what was removed: by config, where no item of it
  // may be left on the map, and by the id of one item.
  const auto removed = Make("LocationItemRemovedCondition", R"("_locationItemConfigs": ["LocationItems/bench"])");
  // The id has to be read here, while the bench still stands; after the removal there would be no
  // item to ask.
  const auto everRemoved =
      Make("RemovedAnyLocationItemCondition", Format(R"("_locationItemIds": [{}])", Item("bench")->ItemId()));
  // An empty entry has no items on the map.
  const auto withGap = Make("LocationItemRemovedCondition", R"("_locationItemConfigs": [null, "LocationItems/bench"])");
  // All three are checked once with the bench in place, which gives the later checks an unremoved
  // state to differ from.
  EXPECT_EQ(Check(removed), (CheckResult{false, false}));
  EXPECT_EQ(Check(everRemoved), (CheckResult{false, false}));
  EXPECT_EQ(Check(withGap), (CheckResult{false, false}));
  Await(RemoveLocationItemCommand{Town(), {Item("bench")}}.Execute());
  // The town has one bench, so removing it must leave none. If one were left, the checks by config
  // below would fail for a reason that has nothing to do with the conditions.
  ASSERT_TRUE(Items()->TryGetLocationItems("bench").empty());
  for (const auto& condition : {removed, everRemoved, withGap}) {
    SCOPED_TRACE(condition == removed ? "removed" : condition == withGap ? "with a gap" : "ever removed");
    // Two checks in a row on the same object: the first reports the removal as a change, the
    // second still holds but stays quiet.
    EXPECT_EQ(Check(condition), (CheckResult{true, true}));
    EXPECT_EQ(Check(condition), (CheckResult{true, false}));
  }
}

TEST_F(ItemConditionsTest, TemplatesCountEachMatchingItemOnce) {
  StartGame();
  struct Case {
    const char* templates;
    uint32_t count;
  };
  // Templates are joined as a union of items, not as a sum. The field at (26, 25) fits both
  // templates of the third row, and the count is 6, not 7. In the fourth row no field is ripe, so
  // the bench alone makes 1. A template without a config adds nothing, or the idle fields would
  // raise the last row above 1.
  for (const auto& [templates, count] : {
           Case{R"({"_locationItemConfig": "LocationItems/field"})", 6},
           Case{R"({"_locationItemConfig": "LocationItems/field", "_columnIndex": 26, "_rowIndex": 25})", 1},
           Case{R"({"_locationItemConfig": "LocationItems/field", "_columnIndex": 26, "_rowIndex": 25},
                  {"_locationItemConfig": "LocationItems/field", "_states": ["idle"]})",
                6},
           Case{R"({"_locationItemConfig": "LocationItems/field", "_states": ["ripe"]},
                  {"_locationItemConfig": "LocationItems/bench"})",
                1},
           Case{R"({"_states": ["idle"]}, {"_locationItemConfig": "LocationItems/bench"})", 1},
       }) {
    // Minimum and maximum are the same number, so Result holds for exactly that count and a double
    // counted item would make the check fail.
    const auto condition =
        Make("LocationItemsCountByTemplatesCondition",
             Format(R"("_minCount": {}, "_maxCount": {}, "_itemTemplates": [{}])", count, count, templates));
    EXPECT_TRUE(Check(condition).Result) << templates;
  }
}

TEST_F(ItemConditionsTest, AnimalsAreCountedInTheirHouses) {
  StartWithState(
      R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 12, "coin": 1000 } })");
  // The minimum of 2 is measured in hens and not in coops: a single coop meets it below.
  const auto hens = Make("AnimalCountLocationItemCondition", R"("_locationItemConfigs": ["LocationItems/chicken_coop"],
      "_minCount": 2, "_shopItemUid": "chicken_coop")");
  EXPECT_EQ(Check(hens), (CheckResult{false, false}));
  // The coop's raw state is cast to the yard state, because hens are added through its click
  // handler.
  const auto coop = Cast<YardState>(CreateItem("chicken_coop", {32, 32})->RawState());
  for (int hen = 0; hen < 3; ++hen) Await(coop->OnAddAnimalClick());
  // The count went from 0 to 3 between the two checks, yet no change is reported, as opposed to
  // the count of items on the map.
  EXPECT_EQ(Check(hens), (CheckResult{true, false}));
  const auto task = As<IShopItemQuestDescription>(hens);
  // Three hens live in the coop, and the text is cut to the target of 2.
  EXPECT_EQ(task->CountText(), "2/2");
  EXPECT_TRUE(task->HasTriggerValueProvider());
  EXPECT_EQ(task->ShopItemUid(), "chicken_coop");
}

// A beehive keeps three bees at most.
TEST_F(ItemConditionsTest, AnInsectTaskAsksTheShopForAnotherHouseOnceThoseThereAreFull) {
  StartWithState(
      R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 12, "coin": 1000 } })");
  const auto bees = Make("InsectCountCondition", R"("_insectHouse": "LocationItems/beehive", "_requiredCount": 4,
      "_shopItemUid": "beehive")");
  const auto task = As<IShopItemQuestDescription>(bees);
  // With no hive there is no room at all, which counts as full, so the task asks for a first
  // house.
  EXPECT_EQ(task->MinCount(), 1u);
  CreateItem("beehive", {32, 32});
  CreateItem("beehive", {36, 32});
  // Two hives have room for 2 x 3 = 6 bees. With 6 they are full and a third house is asked for.
  // With 5 or 3 there is still room, so the number stays at the two that stand. Whether the
  // condition holds is a separate question, settled by the required 4 bees: 6 and 5 are enough, 3
  // is not.
  for (const auto& [insects, houses, holds] :
       {std::tuple{6, 3u, true}, std::tuple{5, 2u, true}, std::tuple{3, 2u, false}}) {
    // The number is written straight into the model of one hive, past what a hive keeps, so the 6
    // stands for the room of both hives together.
    Item("beehive")->Model()->SetInsects(insects);
    EXPECT_EQ(task->MinCount(), houses) << insects;
    EXPECT_EQ(Check(bees).Result, holds) << insects;
  }
  // The last row of the loop left 3 bees behind, and the text shows them against the required
  // count, not against the number of houses.
  EXPECT_EQ(task->CountText(), "3/4");
}

TEST_F(ItemConditionsTest, AStorageIsFullAtItsCapacity) {
  StartGame();
  const int capacity = Await(StorageUtility::GetCapacity(StorageKind::Silo()));
  // The free room is worked out from the storage as it stands, so the test does not depend on the
  // starting goods or on the capacity of the first level.
  const int free = capacity - Await(StorageUtility::GetStoreCount(StorageKind::Silo()));
  const auto full = Make("StorageIsFullCondition", R"("_storageUpgradeConfig": "Storage/SiloLevels",
      "_storageKind": { "_flags": 4 }, "_locationItemConfig": "LocationItems/silo")");
  // This leaves room for exactly one more unit. With a capacity of 50 and 20 stored, free is 30:
  // 29 wheat bring the store to 49, and the one added below brings it to 50.
  SetCount("wheat", Count("wheat") + free - 1);
  EXPECT_FALSE(Check(full).Result);
  SetCount("wheat", Count("wheat") + 1);
  EXPECT_TRUE(Check(full).Result);
  EXPECT_TRUE(Check(Make("HasConsumablesCondition", R"("_storageKind": { "_flags": 4 })")).Result);
  EXPECT_FALSE(Check(Make("StorageShowedCondition", R"("_mark": "silo", "_notEmpty": true)")).Result)
      << "no storage popup is open";
}

TEST_F(ItemConditionsTest, TheSelectedItemIsOfSomeConfigs) {
  StartGame();
  const auto fountain = CreateItem("fountain", {34, 34});
  // Without a list of configs, whatever item is selected will do.
  const auto anything = Make("SelectedLocationItemCondition");
  const auto fountains = Make("SelectedLocationItemCondition", R"("_locationItemConfigs": ["LocationItems/fountain"])");
  const auto benches = Make("SelectedLocationItemCondition", R"("_locationItemConfigs": ["LocationItems/bench"])");
  // Checked before the click, so that the result below comes from the selection and not from the
  // fountain merely standing on the map.
  EXPECT_FALSE(Check(anything).Result);
  // The click goes to the view of the item's active state, as the command takes a view and not an
  // item.
  Await(PerformClickCommand{fountain->ActiveState()->View()}.Execute());
  EXPECT_TRUE(Check(anything).Result);
  EXPECT_TRUE(Check(fountains).Result);
  EXPECT_FALSE(Check(benches).Result);
}

// The lists are compared in order, so a change in the order in which a condition gathers its
// assets fails here too.
TEST_F(ItemConditionsTest, ConditionsNameTheItemConfigsToLoadAhead) {
  StartGame();
  struct Case {
    const char* type;
    const char* fields;
    std::vector<std::string> assets;
  };
  // What is gathered differs by type. The item count names its own configs and leaves out the silo
  // it indicates, while the other three include the indicated ones. Conditions nested in
  // _counterInitializingConditions or _orCondition hand up their configs as well, and in these
  // rows they come before the indicated ones.
  const Case cases[] = {
      {"LocationItemCountCondition",
       R"("_locationItemConfigs": ["LocationItems/field", "LocationItems/bench"],
          "_indicatingLocationItemConfigs": ["LocationItems/silo"])",
       {"LocationItems/field", "LocationItems/bench"}},
      {"LocationItemStateCondition",
       R"("_locationItemConfig": "LocationItems/silo",
          "_locationItemConfigs": ["LocationItems/field"], "_indicatingLocationItemConfigs": ["LocationItems/bench"])",
       {"LocationItems/field", "LocationItems/bench", "LocationItems/silo"}},
      {"OwnCounterCondition",
       R"("_serializeUid": "counted", "_nearestLocationItemConfig": "LocationItems/silo",
          "_indicatingLocationItemConfigs": ["LocationItems/bench"], "_counterInitializingConditions": [
            { "$type": "LocationItemCountCondition", "_locationItemConfigs": ["LocationItems/field"] }])",
       {"LocationItems/silo", "LocationItems/field", "LocationItems/bench"}},
      {"UserLevelCondition",
       R"("_indicatingLocationItemConfigs": ["LocationItems/bakery"],
          "_orCondition": { "$type": "LocationItemRemovedCondition", "_locationItemConfigs": ["LocationItems/bench"] })",
       {"LocationItems/bench", "LocationItems/bakery"}},
  };
  for (const auto& [type, fields, assets] : cases) {
    std::vector<std::string> keys;
    for (const AssetUid& asset : Make(type, fields)->GetAssets()) keys.push_back(asset.Key);
    EXPECT_EQ(keys, assets) << type;
  }
}

TEST_F(ItemConditionsTest, FindingItemsLooksAtTheFirstOfEachConfig) {
  StartGame();
  struct Case {
    const char* type;
    const char* containers;
    bool holds;
  };
  // An empty list has nothing to find and holds. A required state of one blank asks for no state
  // in particular. The containers must all be satisfied: the bench is there but the feed mill is
  // not, so that row fails. A container without a config fails and logs an error, which the last
  // two rows do once for either type.
  for (const auto& [type, containers, holds] : {
           Case{"FindLocationItemsCondition", "", true},
           Case{"FindLocationItemsCondition", R"({"_itemConfig": "LocationItems/field", "_requiredState": " "})", true},
           Case{"FindLocationItemsCondition", R"({"_itemConfig": "LocationItems/field", "_requiredState": "ripe"})",
                false},
           Case{"FindSelfLocationItemsCondition", R"({"_itemConfig": "LocationItems/bench", "_requiredState": "idle"})",
                true},
           Case{"FindSelfLocationItemsCondition", R"({"_itemConfig": "LocationItems/field"},
                                                     {"_itemConfig": "LocationItems/feed_mill"})",
                false},
           Case{"FindLocationItemsCondition", R"({"_requiredState": "idle"})", false},
           Case{"FindSelfLocationItemsCondition", R"({"_requiredState": "idle"})", false},
       }) {
    const auto condition = Make(type, Format(R"("_itemContainers": [{}])", containers));
    EXPECT_EQ(Check(condition).Result, holds) << type << " " << containers;
  }
  EXPECT_EQ(TakeErrors("a container names no item config"), 2) << "an entry without its config is a fault, and said so";
}

TEST_F(ItemConditionsTest, OutsideTheFogEveryItemOfATemplateIsOpenAndTheFirstIsHandedOn) {
  StartGame();
  // Three fields stand in column 26, so a minimum of 3 holds only if they are all taken as open.
  const auto open = Make("TileOpenUnderItemCondition", R"("_sharedDataKey": "open", "_minCount": 3,
      "_itemTemplates": [{"_locationItemConfig": "LocationItems/field", "_columnIndex": 26}])");
  EXPECT_EQ(Check(open), (CheckResult{true, true}));
  EXPECT_EQ(Check(open), (CheckResult{true, false}));
  // The check leaves the first matching item in the shared data under _sharedDataKey, where a
  // later step can pick it up. It has to be read after a check that held.
  const auto first = Data->GetValue<Ref<ILocationItem>>("open");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Model()->Column(), 26);
  EXPECT_EQ(As<IQuestDescription>(open)->CountText(), "3/3");

  const auto tiles = Make("TileOpenAtCoordinatesCondition", R"("_sharedDataKey": "cell", "_minCount": 0,
      "_coordinates": [[3, 4]], "_useTileCoordinates": true)");
  // A minimum of 0 is met by no open tile at all, so the condition holds with nothing found.
  EXPECT_EQ(Check(tiles), (CheckResult{true, false})) << "the town has no tiles, so nothing is open";
  using Cell = std::pair<int, int>;
  // As no cell was found, the shared value reads as (0, 0). A reader of this key can't tell that
  // from a real cell at the origin.
  EXPECT_EQ(Data->GetValue<Cell>("cell"), Cell(0, 0));
  EXPECT_FALSE(As<IQuestDescription>(tiles)->IsVisible());
}

// On Misty Cove the landing's tiles (2, 8) and (3, 8) are out of the fog and (4, 8) is not. A task at tiles counts the
// open ones and hands on the corner cell of the first it found; a task at cells hands on the cell itself.
TEST_F(ItemConditionsTest, ATileTaskCountsTheOpenTilesAndHandsOnTheFirst) {
  StartWithState(R"({ "consumables": { "level": 6, "energy": 200 }, "persistentData": {
    "expeditions_available": "true" }, "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat",
    "build_feed_mill", "feed_hens", "cook_dish", "fill_order"], "lastClosed": "fill_order" } })");
  // The command returns a flag and a handler. The flag is tested before the handler is used, and
  // the wait for completion follows.
  const auto [started, handler] = Await(LoadLocationCommand("location_1").Execute());
  ASSERT_TRUE(started);
  Await(handler->WaitCompletion());
  // The logic is looked up anew at each call and may be null, which is why the wait below tests it
  // before asking for the tiles.
  const auto logic = [] { return As<ExpeditionLocationLogicProvider>(LocationUtility::GetCurrentLocationLogic()); };
  // The end of loading is not taken as proof that the route tiles are there; the test goes on once
  // the list has entries.
  RunUntil([&] { return logic() && !logic()->RouteTiles().empty(); });
  const Vector2Int size = logic()->LocationTilesModule()->TileDimension();
  using Cell = std::pair<int, int>;

  // The order is chosen to tell things apart: a fogged tile comes first, and of the two open ones
  // (3, 8) comes before (2, 8). The first open tile is therefore neither the first entry nor the
  // one with the lowest column. Tile (40, 40) does not count as open.
  const std::string tiles = R"("_useTileCoordinates": true, "_coordinates": [[4, 8], [3, 8], [40, 40], [2, 8]])";
  const auto two = Make("TileOpenAtCoordinatesCondition", R"("_sharedDataKey": "tile", "_minCount": 2, )" + tiles);
  EXPECT_EQ(Check(two), (CheckResult{true, false}));
  // A tile becomes a cell by multiplying with the tile size. If tiles were 5 by 5 cells, tile (3,
  // 8) would give cell (15, 40).
  EXPECT_EQ(Data->GetValue<Cell>("tile"), Cell(3 * size.X, 8 * size.Y));
  EXPECT_EQ(As<IQuestDescription>(two)->CountText(), "2/2");
  const auto three = Make("TileOpenAtCoordinatesCondition", R"("_sharedDataKey": "none", "_minCount": 3, )" + tiles);
  EXPECT_EQ(Check(three), (CheckResult{false, false}));
  // With two open tiles of three the condition fails, and then nothing is handed on, although open
  // tiles were found.
  EXPECT_FALSE(Data->TryGetValue<Cell>("none"));
  EXPECT_EQ(As<IQuestDescription>(three)->CountText(), "2/3");

  const Cell fogged(4 * size.X, 8 * size.Y);
  // This cell lies in the last column of tile (2, 8), away from the corner. With tiles 5 cells
  // wide it is 2 * 5 + 4 = 14, whereas the corner is 10, so handing on the corner by mistake would
  // be noticed.
  const Cell open(2 * size.X + size.X - 1, 8 * size.Y);
  // No _useTileCoordinates here, so the pairs are read as cells. No minimum is given either, and
  // one open cell of two is enough.
  const auto cells = Make("TileOpenAtCoordinatesCondition",
                          Format(R"("_sharedDataKey": "cell", "_coordinates": [[{0}, {1}], [{2}, {3}]])", fogged.first,
                                 fogged.second, open.first, open.second));
  EXPECT_EQ(Check(cells), (CheckResult{true, false}));
  EXPECT_EQ(Data->GetValue<Cell>("cell"), open);
}

// Off a map there are no items to count: the tile task says so with the line that the item count speaks, and holds not.
TEST_F(ItemConditionsTest, ATileTaskWithoutItemsToCountSaysSoAndDoesNotHold) {
  // StartGame is not called in this test, and that is what leaves the condition without a provider
  // of items.
  const auto open = Make("TileOpenUnderItemCondition", R"("_minCount": 1)");
  EXPECT_EQ(Check(open), (CheckResult{false, false}));
  EXPECT_EQ(TakeErrors("[LocationItemCountCondition] not found 'ILocationItemsProvider'! "), 1);
}

// A task known only by its cells points at the first of them; tiles mean nothing in the town, which has none.
TEST_F(ItemConditionsTest, TheLensOfATaskAtCellsPointsAtTheFirstCell) {
  StartGame();
  std::vector<Vector2Int> pointedAt;
  const auto listener = Message::Location::ShowPointer::Subscribe(
      [&](const Message::Location::ShowPointer& pointer) { pointedAt.push_back(pointer.AxialPosition); });
  int hidden = 0;
  // The cells to judge and the cells for the lens are separate lists: the pointer must go to (20,
  // 23), not to (3, 4).
  const auto cells = Make("TileOpenAtCoordinatesCondition", R"("_coordinates": [[3, 4]],
      "_lensCoordinates": [[20, 23], [30, 30]])");
  // The callback counts its calls, so the test sees whether the lens click was acted on.
  QuestUtility::OnLensButtonClick(As<IQuestDescription>(cells), [&] { ++hidden; }, "lens", 3s, true);
  Step(5);
  EXPECT_EQ(pointedAt, std::vector<Vector2Int>{Vector2Int(20, 23)});
  EXPECT_EQ(hidden, 1);
  // The pointer message alone does not show the arrow. The search goes over the live elements and
  // finds it by the alias that was passed to the click; elements with another kind of model are
  // passed over.
  EXPECT_TRUE(Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([](const Ref<IUiElementHandler>& each) {
    const auto model = As<BaseUiElementModel>(each->Model());
    return model && model->Alias == "lens";
  })) << "the arrow over the cell";

  const auto tiles = Make("TileOpenAtCoordinatesCondition", R"("_coordinates": [[3, 4]],
      "_lensTileCoordinates": [[1, 1]])");
  QuestUtility::OnLensButtonClick(As<IQuestDescription>(tiles), [&] { ++hidden; }, "lens", 3s, true);
  Step(5);
  // The listener is still subscribed, so an unchanged size means that no second pointer was sent.
  // The callback was not called either: a lens with nowhere to point leaves things as they are.
  EXPECT_EQ(pointedAt.size(), 1u);
  EXPECT_EQ(hidden, 1);
}

// A task that asks for an order in some state is looked for only among the givers whose current order stands so; the
// items that it names besides are not tried.
TEST_F(ItemConditionsTest, TheLensOfAnOrderTaskFindsAGiverWhoseOrderStandsAsAsked) {
  StartGame();
  RunFor(2s);
  // The fields named as indicating items do exist in the town. If the search fell back on them,
  // the lookup for "Skipped" would return a field instead of nothing.
  const auto task = [&](const char* state) {
    return As<IQuestDescription>(
        Make("OwnCounterCondition",
             Format(R"("_serializeUid": "given", "_minCount": 1, "_selectByOrderState": true, "_orderState": "{0}",
                                                "_indicatingLocationItemConfigs": ["LocationItems/field"])",
                    state)));
  };
  // Gives null for a missing item, for an item whose state takes no orders and for a giver without
  // a current order, so the assertion below covers all three.
  const auto orderOf = [](const Ref<ILocationItem>& item) {
    const auto giver = item ? As<IOrderState>(item->ActiveState()) : nullptr;
    return giver ? giver->CurrentOrder() : nullptr;
  };
  const auto idle = QuestUtility::TryGetLocationItem(task("Idle"));
  ASSERT_TRUE(orderOf(idle));
  EXPECT_EQ(orderOf(idle)->State(), OrderState::Idle);
  EXPECT_FALSE(QuestUtility::TryGetLocationItem(task("Skipped"))) << "no giver's customer was sent away";

  // The state is set on the order itself. A new task with the same fields as the failed one now
  // finds the tunnel, which shows that the state of the order decides.
  orderOf(Item("tunnel"))->SetState(OrderState::Skipped);
  EXPECT_EQ(QuestUtility::TryGetLocationItem(task("Skipped")), Item("tunnel"));
}
}  // namespace
}  // namespace Tidewell
