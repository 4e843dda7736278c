/*
 * Checks how a location's items are loaded, indexed by id, kind and cell, changed, saved, selected
 * and highlighted. The fixture writes its items and first layout as content before the game
 * starts; a test may replace that layout, then calls StartGame or StartWithState and works through
 * commands, messages and taps. Taken cells are checked beside the items themselves, since the two
 * must agree after each creation, move and removal. Tests of lasting changes restart the game and
 * look again.
 */
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/commands/location_queries.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/contract.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class ItemsProviderTest : public ItemsTest {
protected:
  // Only content is written here, so that a test can still change it before it starts the game.
  // The cistern covers cells 20 to 21 both ways and the other items one cell each; several tests
  // below count on these places and ids.
  ItemsProviderTest() {
    for (const char* uid : {"stool", "post", "lamp", "tent"}) AddPlainItem(uid);
    AddPlainItem("cistern", {2, 2});
    SetLayout(R"({ "ItemId": 1, "Uid": "cistern", "State": "idle", "Column": 20, "Row": 20 },
                 { "ItemId": 2, "Uid": "stool", "State": "idle", "Column": 19, "Row": 22 },
                 { "ItemId": 3, "Uid": "lamp", "State": "idle", "Column": 22, "Row": 19 },
                 { "ItemId": 4, "Uid": "tent", "State": "idle", "Column": 19, "Row": 24 },
                 { "ItemId": 5, "Uid": "post", "State": "idle", "Column": 18, "Row": 26 })");
  }

  static void Remove(const Ref<ILocationItem>& item) { RemoveLocationItemCommand{Town(), {item}}.Execute().Result(); }
};

TEST_F(ItemsProviderTest, TheFirstLayoutIsIndexedAndMarked) {
  // Three cells in a row with the middle one cut out: placed at (20, 20), the arch takes (20, 20)
  // and (22, 20) and leaves (21, 20) free.
  SetContent("test/LocationItems/arch.json",
             R"({ "$type": "LocationItemConfig", "_locationItemKind": "gate", "_startStateId": "idle",
    "_visualSettings": { "_dimensions": [3, 1] }, "_traits": [{ "$type": "ExcludeDimensionTrait", "_excludeCells": [[1, 0]] }],
    "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/bench" }] })");
  SetLayout(R"({ "ItemId": 7, "Uid": "arch", "State": "idle", "Column": 20, "Row": 20, "Rotation": [-1, 1, 90],
                 "Contracts": [["wheat", 0, true, false]] },
               { "ItemId": 3, "Uid": "post", "State": "idle", "Column": 30, "Row": 20 })");
  StartGame();

  const auto arch = Item("arch");
  EXPECT_EQ(Items()->GetLocationItemsByKind("gate"), LocationItems{arch});
  EXPECT_EQ(Items()->GetLocationItemsByPosition({22, 20}), LocationItems{arch});
  EXPECT_TRUE(IsTaken({20, 20}) && IsTaken({22, 20}) && !IsTaken({21, 20}));
  // The first two values of the layout's rotation are not degrees: -1 becomes -180 and 1 becomes
  // 0, while the third, 90, is kept.
  EXPECT_EQ(arch->Model()->Rotation(), Vector3(-180, 0, 90));
  EXPECT_TRUE(arch->Model()->Contracts().at(0)->IsCompleted());
  // The post at (30, 20) is nearer to (29, 25) than the arch at (20, 20), so it comes first
  // although the layout names it last.
  EXPECT_EQ(Items()->GetOrdererLocationItems({29, 25}), (LocationItems{Item("post"), arch}));
  EXPECT_FALSE(IsTaken(Await(GetRandomFreePositionCommand{TownLocationCellMask::Grass}.Execute()).value()));

  EXPECT_FALSE(Items()->HasIntersection(7));
  // The new id is one past the highest in the layout, 7. The stool stands in the arch's gap, a
  // cell that the arch does not take, and yet the arch counts as intersected from then on.
  EXPECT_EQ(CreateItem("stool", {21, 20})->ItemId(), 8u);
  EXPECT_TRUE(Items()->HasIntersection(7));
}

// A collectable that would give a view, not a decoration, is a content fault: that item stays off the map, and the
// town loads with the rest. The same item switched into that state from another keeps the state it had.
TEST_F(ItemsProviderTest, AnItemThatCannotBePreparedIsLeftOutAndTheTownLoads) {
  SetContent("test/LocationItems/odd_statue.json", R"({ "$type": "LocationItemConfig", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern" },
      { "$type": "CollectableDecorItemStateConfig", "_stateId": "overgrown", "_viewReference": "Views/old_statue",
        "_locationItemConfigReference": "Views/old_statue", "_count": 1 }] })");
  // Items 6 and 7 share the faulty config, but only item 6 starts in the faulty state, so a single
  // error is expected and item 7 loads.
  SetLayout(R"({ "ItemId": 6, "Uid": "odd_statue", "State": "overgrown", "Column": 24, "Row": 24 },
               { "ItemId": 7, "Uid": "odd_statue", "State": "idle", "Column": 26, "Row": 24 },
               { "ItemId": 3, "Uid": "lamp", "State": "idle", "Column": 22, "Row": 19 })");
  StartGame();
  EXPECT_EQ(TakeErrors(), 1);
  EXPECT_FALSE(Items()->TryGetLocationItem(6));
  // An item left out must not leave its cell marked, or nothing could be placed there.
  EXPECT_FALSE(IsTaken({24, 24}));
  EXPECT_TRUE(Items()->TryGetLocationItem(3));

  Await(UpdateLocationItemStateCommand{Town(), Items()->GetLocationItem(7), "overgrown"}.Execute());
  RunFor(1s);
  // The first error was taken above, so this one comes from the refused switch alone.
  EXPECT_EQ(TakeErrors(), 1);
  EXPECT_EQ(Items()->GetLocationItem(7)->ActiveState()->StateId(), "idle");
}

TEST_F(ItemsProviderTest, EveryChangeOutlastsARestart) {
  StartGame();
  const uint32_t newId = CreateItem("stool", {35, 35})->ItemId();
  Remove(Item("post"));
  Await(MoveLocationItemCommand{Town(), Item("cistern"), {12, 12}}.Execute());
  Await(UpdateLocationItemStateCommand{Town(), Item("lamp"), "out"}.Execute());
  Await(UpdateLocationItemResourceCommand{Item("tent"), 12}.Execute());
  // A local item lives only in the running session and is the one change here that must not
  // outlast the restart.
  Await(CreateLocalLocationItemCommand{"tent", {36, 36}, "idle"}.Execute());

  // The same checks run on the live town first and then on the one restored from the save, so a
  // change that is applied but not stored fails in the second round.
  for (const bool isRestarted : {false, true}) {
    isRestarted ? SaveAndRestart() : RunFor(1s);
    EXPECT_EQ(Items()->GetLocationItem(newId)->Model()->AxialPosition(), (Vector2Int{35, 35}));
    EXPECT_TRUE(Items()->TryGetLocationItems("post").empty());
    // The moved cistern covers 12 to 13 both ways, so (13, 13) is its far corner. Both corners of
    // its old place and the removed post's cell must be free again.
    EXPECT_TRUE(IsTaken({13, 13}) && !IsTaken({20, 20}) && !IsTaken({21, 21}) && !IsTaken({18, 26}));
    EXPECT_TRUE(Items()->GetLocationItemsByPosition({20, 20}).empty());
    EXPECT_EQ(Item("lamp")->ActiveState()->StateId(), "out");
    EXPECT_EQ(GetResource(*Item("tent")->Model()), 12u);
    EXPECT_EQ(IsTaken({36, 36}), !isRestarted);
  }
}

TEST_F(ItemsProviderTest, ACellStaysTakenWhileAnyItemStandsOnIt) {
  StartGame();
  // The stool is put on the cistern's far corner and removed again. Clearing the cell outright
  // would open it under the cistern.
  Remove(CreateItem("stool", {21, 21}));
  EXPECT_TRUE(IsTaken({21, 21}));
}

// An unknown id among those to remove is logged and passed over: the others go, and all who watch hear of them.
TEST_F(ItemsProviderTest, RemovalPassesOverAnUnknownIdAndTellsOfTheRest) {
  StartGame();
  size_t told = 0;
  const auto watch = Message::LocationItem::Removed::Subscribe(
      [&](const Message::LocationItem::Removed& removed) { told += removed.Items.size(); });
  // The unknown id stands between two known ones, so that item 2 shows the removal going on after
  // the failure.
  Message::LocationItem::Remove::Publish(std::vector<uint32_t>{1, 999'999, 2}, false);
  EXPECT_EQ(TakeErrors("Not found item by itemId: 999999"), 1);
  EXPECT_FALSE(Items()->TryGetLocationItem(1));
  EXPECT_FALSE(Items()->TryGetLocationItem(2));
  // Watchers hear of the two items really removed, not of the three ids asked for.
  EXPECT_EQ(told, 2u);
}

TEST_F(ItemsProviderTest, AStoredItemStandsInForThoseMergedIntoIt) {
  SetLayout("");
  StartGame();
  CreateItem("stool", {20, 20});
  SetLayout(
      R"({ "ItemId": 5, "Uid": "post", "State": "idle", "Column": 24, "Row": 24, "SkipMergeObjectList": ["stool"] },
               { "ItemId": 6, "Uid": "tent", "State": "idle", "Column": 26, "Row": 26, "SkipMergeObjectList": ["post"] })");
  SaveAndRestart();
  EXPECT_FALSE(Items()->TryGetLocationItem(5));
  EXPECT_TRUE(Items()->TryGetLocationItem(6));
}

TEST_F(ItemsProviderTest, AFirstItemIsBuiltForItsTimeAndUnderTheKindThatReplacesItsOwn) {
  // The tent is to be replaced by a lamp and has no construction time; the post has one, given as
  // a length in seconds.
  SetContent("location/town/Town/InitialItems.json",
             R"({ "$type": "InitialLocationDataConfig", "_locationItemInfos": [
      { "ItemId": 5, "Uid": "post", "State": "idle", "Column": 24, "Row": 24, "ConstructionTime": 3600 },
      { "ItemId": 6, "Uid": "tent", "State": "idle", "Column": 26, "Row": 26 }],
      "_initialDefaultLocationConfig": { "$type": "InitialDefaultLocationConfig", "_overrideItemConfigs": [{ "_fromUid": "tent", "_toUid": "lamp" }] } })");
  StartGame();
  const auto post = Items()->GetLocationItem(5);
  const auto now = Session::Service::Get<ITimeService>()->CurrentTime();
  // The model holds the moment when building ends, so the 3600 s are found again as the distance
  // from now. The 2 s of tolerance cover the time that the start itself takes.
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(post->Model()->ConstructionTime() - now).count();
  EXPECT_NEAR(left, 3600, 2);
  EXPECT_EQ(Items()->GetLocationItem(6)->Uid(), "lamp");
  // Without a construction time the model keeps the epoch, not the moment of the start.
  EXPECT_EQ(Items()->GetLocationItem(6)->Model()->ConstructionTime(), DateTime::UnixEpoch());
}

// An entry of data that the layout leaves empty is passed over, as its check passes it over: the town still loads.
TEST_F(ItemsProviderTest, AnEmptyEntryOfAFirstItemsDataIsPassedOver) {
  SetContent("location/town/Town/InitialItems.json",
             R"({ "$type": "InitialLocationDataConfig", "_locationItemInfos": [
      { "ItemId": 5, "Uid": "post", "State": "idle", "Column": 24, "Row": 24,
        "Data": [null, { "$type": "DataGive", "_stateKey": "idle", "_items": [{ "_uid": "xp", "_count": 5 }] }] }] })");
  StartGame();
  const auto post = Items()->TryGetLocationItem(5);
  ASSERT_TRUE(post);
  // The key is the entry's state key followed by its type, "idle" and "DataGive". Finding it shows
  // that the entry after the null was still read.
  EXPECT_TRUE(post->Model()->Data().Find("idleDataGive"));
}

TEST_F(ItemsProviderTest, PlaceholdersKeepTheCellsOfWhatIsUnknown) {
  SetLayout(R"({ "ItemId": 1, "Uid": "post", "State": "idle", "Column": 22, "Row": 21 },
               { "ItemId": 2, "Uid": "cistern", "State": "flying", "Column": 12, "Row": 12 },
               { "ItemId": 3, "Uid": "unknown", "State": "idle", "Column": 20, "Row": 20 },
               { "ItemId": 4, "Uid": "unknown", "State": "idle", "Column": 30, "Row": 30 },
               { "ItemId": 5, "Uid": "unknown", "State": "idle", "Column": 13, "Row": 13 })");
  StartGame();
  // Pairs of item id and expected side. The cistern's kind is known, so it keeps its 2 by 2 though
  // its state is not. An unknown kind takes up to 4 by 4: item 4 has the room, item 3 stops at 2
  // because a third column and row would reach the post at (22, 21), and item 5 gets 0 because
  // (13, 13) belongs to the cistern.
  for (const auto [itemId, size] : {std::pair{2, 2}, {3, 2}, {4, 4}, {5, 0}}) {
    EXPECT_TRUE(Is<IDummyLocationItem>(Items()->GetLocationItem(itemId))) << itemId;
    EXPECT_EQ(Items()->GetLocationItem(itemId)->Dimensions(), (Vector2Int{size, size})) << itemId;
  }
  // The far corner of item 4: 30 and four cells end at 33.
  EXPECT_TRUE(IsTaken({33, 33}));
  EXPECT_GE(TakeErrors("Not found state in item config cistern by id flying"), 1);
}

TEST_F(ItemsProviderTest, AStoredItemOfAnUnknownKindNeitherStopsTheTownNorLosesItsId) {
  StartWithState(R"({ "currentVersion": "0.5.0", "locations": { "town": { "location_items": {
    "5000": { "uid": "space_port", "col": 30, "row": 30, "state": "idle" } } } } })");
  EXPECT_TRUE(Item("cistern"));
  // The unknown item keeps its id in use, so new ids must start above it, or a new item would
  // share the id 5000.
  EXPECT_GT(Items()->NextLocationItemId(), 5000u);
  EXPECT_TRUE(Is<IDummyLocationItem>(Items()->GetLocationItem(5000)));
  EXPECT_GE(TakeErrors("space_port"), 1);
}

TEST_F(ItemsProviderTest, ATapSelectsAndATapOnTheGroundLetsGo) {
  StartGame();
  const auto interaction = Session::Provider::Get<IInteractionProvider>();
  Player::Tap("item:lamp");
  RunFor(1s);
  EXPECT_EQ(interaction->SelectedView()->GetLocationObject(), Item("lamp"));
  // This point of the screen must show bare ground; an item under it would be selected instead of
  // the lamp being let go.
  Player::Tap("250,560");
  RunFor(1s);
  EXPECT_FALSE(interaction->SelectedView());
}

TEST_F(ItemsProviderTest, SelectingTheNearestGoesToAnotherOfItsKind) {
  StartGame();
  CreateItem("stool", {35, 35});
  // One cell from the layout's stool at (19, 22), while the other new stool is far off at (35,
  // 35). The stool asked about is at no distance from itself, so it has to be left out of the
  // search.
  const auto nearest = CreateItem("stool", {18, 22});
  Ref<SceneObject> selected;
  const auto watch = Message::LocationItem::Select::Subscribe(
      [&](const Message::LocationItem::Select& select) { selected = select.SceneObject; });
  Await(SelectNearestLocationItemCommand{Item("stool")}.Execute());
  EXPECT_EQ(selected, LiveViewOf(*nearest)->GameObject());
}

TEST_F(ItemsProviderTest, AnItemBlinksWhileAnyActorHighlightsIt) {
  StartGame();
  const Ref<ILocationItemsHighlightModule> highlights =
      New<LocationItemsHighlightModule>(Session::Provider::Get<IInteractionProvider>());
  Await(highlights->Initialize());
  // Waits 3 s for an earlier highlight to fade, then looks twice, five steps apart, because a
  // blinking overlay can be at zero at one of the two moments.
  const auto blinks = [&](const std::string& uid) {
    RunFor(3s);
    const auto overlay = [&] { return LiveViewOf(*Item(uid))->GetRendererController()->OverlayColor().A; };
    const float before = overlay();
    Step(5);
    return before > 0 || overlay() > 0;
  };
  // The actors serve only as keys that tell one highlight from another; any two different objects
  // would do.
  const Object* const bomb = Item("cistern").Get();
  const Object* const region = Item("post").Get();

  highlights->Show(bomb, {Item("stool"), Item("lamp")});
  highlights->Show(region, {Item("lamp")});
  // A second call for the same actor replaces its first set: the stool loses its only actor, while
  // the lamp is still held by the region.
  highlights->Show(bomb, {Item("tent")});
  EXPECT_FALSE(blinks("stool"));
  EXPECT_TRUE(blinks("lamp") && blinks("tent"));
  // Null names no single actor and ends the highlights of all of them.
  highlights->Hide(nullptr);
  EXPECT_FALSE(blinks("lamp") || blinks("tent"));
}

}  // namespace
}  // namespace Tidewell
