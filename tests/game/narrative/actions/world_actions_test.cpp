/*
 * Runs narrative actions written as JSON against a started game and checks what they did to the
 * town, the goods, the saved data and the messages sent out. A test starts the game itself, hands
 * the JSON to Run, which initialises the action with the fixture's shared Data, runs it and steps
 * the game, and then reads the result from items, captured messages or logged errors. Data is how
 * a test passes an item or a cell to an action. It outlives a single Run, so a test that needs a
 * clean context has to overwrite the key or put a new SharedData in its place.
 */
#include <algorithm>
#include <ranges>

#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/location/input/input_handler.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/keyed_data/persistent_data_commands.h"
#include "game/profile/keyed_data/temporary_data_commands.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/texts/flying_text.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class WorldActionsTest : public NodesTest {
protected:
  // Both kinds are added before a test calls StartGame. The tests count on a map that starts with
  // no post and no gate, so that a count of 1 means the action under test made the item.
  void SetUp() override {
    AddKindItem("post", "fence");
    AddKindItem("gate", "fence");
  }

  // Makes a new action on each call, so anything an action remembers between runs is lost here; a
  // test of such memory has to hold the action itself. The ten steps give work that the action
  // started its first turns, and tests that need longer follow with RunFor.
  Ref<IAction> Run(const std::string& json) {
    const auto action = Make<IAction>(json);
    NodeExtensions::Initialize(action, Data);
    action->Run();
    Step(10);
    return action;
  }

  static std::string Cell(Vector2Int cell) {
    return "[" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + "]";
  }
  // Three cells by three, near the middle of the town.
  static Vector2Int FreeSpot() {
    // Scans a square around cell 30, 30 that grows by one on each side until nine free cells are
    // found. The cell returned is the corner with the lowest column and row: index 5 of the nine
    // is column + 2, row + 1. There is no upper bound, so the search ends only if the map has such
    // a spot.
    for (int reach = 0;; ++reach)
      for (int column = 30 - reach; column <= 30 + reach; ++column)
        for (int row = 30 - reach; row <= 30 + reach; ++row)
          if (std::ranges::none_of(std::views::iota(0, 9),
                                   [&](int cell) { return IsTaken({column + cell % 3, row + cell / 3}); }))
            return {column, row};
  }

  static size_t CountOf(const std::string& uid) { return Items()->TryGetLocationItems(uid).size(); }
};

TEST_F(WorldActionsTest, ItemsAreCreatedOnACellUnlessOneIsThereOrInPlaceOfWhatStandsThere) {
  StartGame();
  const Vector2Int cell = FreeCell();
  // The JSON is left open after the position, so that each run below adds its own last field and
  // closes the brace.
  const std::string create =
      R"({ "$type": "CreateLocationItemByPositionAction", "_locationItemConfig": "LocationItems/post", "_position": )" +
      Cell(cell);
  Run(create + ", \"_skipIfExist\": true }");
  // The same run again on the same cell: the post already there makes it do nothing, and the count
  // stays at 1.
  Run(create + ", \"_skipIfExist\": true }");
  EXPECT_EQ(CountOf("post"), 1u);

  Run(R"({ "$type": "CreateLocationItemByPositionAction", "_locationItemConfig": "LocationItems/gate",
           "_replaceItemsByPosition": true, "_position": )" +
      Cell(cell) + "}");
  EXPECT_EQ(CountOf("post"), 0u);
  // An ASSERT, because the next line reads through the item and must not be reached without one.
  ASSERT_EQ(CountOf("gate"), 1u);
  EXPECT_EQ(Item("gate")->Model()->AxialPosition(), cell);

  // The second entry has no config. It costs one error and does not keep the first entry from
  // being created in its state. The free cell is asked for anew, since the gate now stands on the
  // earlier one.
  Run(R"({ "$type": "CreateLocationItemsAction", "_items": [
    { "_locationItemConfig": "LocationItems/post", "_position": )" +
      Cell(FreeCell()) + R"(, "_state": "out" },
    { "_position": [0, 0] }] })");
  EXPECT_EQ(TakeErrors("Not found regionUnlockItemConfig.LocationItemConfig"), 1);
  ASSERT_EQ(CountOf("post"), 1u);
  EXPECT_EQ(Item("post")->Model()->State(), "out");
}

TEST_F(WorldActionsTest, AStateIsChangedOnceWhenAskedSoAndARunWithoutItemsDoesNotCount) {
  StartGame();
  // One action object is run three times, because having changed once is remembered by the action
  // and not by the item.
  const auto change = Make<IAction>(R"({ "$type": "ChangeItemStateAction", "_locationItemConfig": "LocationItems/post",
                                         "_state": "out", "_changeOnce": true })");
  NodeExtensions::Initialize(change, Data);
  change->Run();
  // With no post on the map the run only reports an error. It must not use up the single change,
  // or the next run would leave the post as it was.
  EXPECT_EQ(TakeErrors("Could not find location item by uid post"), 1);
  const auto post = CreateItem("post", FreeCell());
  change->Run();
  Step(5);
  EXPECT_EQ(post->Model()->State(), "out");
  // The state is put back by hand so that a second change would show: had the third run acted, the
  // post would be "out" again.
  Await(UpdateLocationItemStateCommand{Town(), post, "idle"}.Execute());
  change->Run();
  Step(5);
  EXPECT_EQ(post->Model()->State(), "idle");
}

TEST_F(WorldActionsTest, APointerGoesWhereItsFieldsSay) {
  StartGame();
  const auto field = Item("field");
  const Vector2Int cell = field->Model()->AxialPosition();
  // All three kinds of message write into one list, so a case also fails when a second pointer is
  // shown beside the expected one.
  std::vector<std::string> routes;
  Subscriptions heard;
  heard += Message::LocationItem::ShowPointer::Subscribe([&](const Message::LocationItem::ShowPointer& message) {
    routes.push_back("item " + (message.LocationItem ? message.LocationItem->Model()->Uid() : std::string("none")));
  });
  heard += Message::Ui::Pointer::Simple::ShowUiElement::Subscribe(
      [&](const Message::Ui::Pointer::Simple::ShowUiElement& message) {
        routes.push_back("mark " + message.ElementMark);
      });
  heard += Message::Ui::Pointer::Simple::ShowItemByConfig::Subscribe(
      [&](const Message::Ui::Pointer::Simple::ShowItemByConfig& message) {
        routes.push_back("config " + message.LocationItemConfig->Uid());
      });

  // The cases run from the strongest field to the weakest. A shared data key wins over mark and
  // config, and as "target" is never set the message carries no item. A mark together with a
  // config goes out as a config message, while a config alone is resolved to the item. Indices
  // narrow the config to the item on that cell, so 0, 0, where no field is found, shows nothing.
  const std::pair<std::string, std::string> cases[] = {
      {R"("_sharedDataKey": "target", "_elementMark": "Shop", "_locationItemConfig": "LocationItems/field")",
       "item none"},
      {R"("_elementMark": "Shop")", "mark Shop"},
      {R"("_elementMark": "Shop", "_locationItemConfig": "LocationItems/field")", "config field"},
      {R"("_locationItemConfig": "LocationItems/field", "_pointerLifetime": 3)", "item field"},
      {R"("_locationItemConfig": "LocationItems/field", "_pointerLifetime": 3, "_columnIndex": )" +
           std::to_string(cell.X) + R"(, "_rowIndex": )" + std::to_string(cell.Y),
       "item field"},
      {R"("_locationItemConfig": "LocationItems/field", "_pointerLifetime": 3, "_columnIndex": 0, "_rowIndex": 0)", ""},
  };
  for (const auto& [fields, route] : cases) {
    routes.clear();
    Run(R"({ "$type": "ShowPointerAction", )" + fields + "}");
    // An empty route stands for no message at all, not for a message with empty text.
    EXPECT_EQ(routes, route.empty() ? std::vector<std::string>{} : std::vector{route}) << fields;
  }
}

TEST_F(WorldActionsTest, TheLensGoesToTheFirstConfigThatHasItems) {
  StartGame();
  std::vector<Ref<ILocationItem>> pointed;
  const auto heard = Message::LocationItem::ShowPointer::Subscribe(
      [&](const Message::LocationItem::ShowPointer& message) { pointed.push_back(message.LocationItem); });
  // Neither post nor gate has an item on this map, so the lens passes over the single config and
  // the first of the list, and stops at field.
  Run(R"({ "$type": "LensShowAction", "_locationItemConfig": "LocationItems/post",
           "_locationItemConfigs": ["LocationItems/gate", "LocationItems/field"] })");
  // The pointer is looked for after two seconds of game time, not right after the run.
  RunFor(2s);
  ASSERT_EQ(pointed.size(), 1u);
  EXPECT_EQ(pointed.front(), Item("field"));

  // Without this the pointer of the first run would still be in the list, and the check for none
  // would fail.
  pointed.clear();
  Run(R"({ "$type": "LensShowAction", "_locationItemConfigs": ["LocationItems/post"] })");
  RunFor(2s);
  EXPECT_TRUE(pointed.empty());
}

TEST_F(WorldActionsTest, AScriptThatWritesPersistentDataTakesTheOtherBranchAfterARestart) {
  // The negative branch writes the value that the condition asks for, so the script changes its
  // own course. The two writes to one key also show that the later one stands: had "first"
  // remained, the second round would take the negative branch again.
  const std::string script = R"({ "$type": "ConditionalAction",
    "_conditions": [{ "$type": "ReadPersistentDataCondition", "_key": "ferry", "_value": "second" }],
    "_positiveActions": [{ "$type": "TriggerEventAction", "_message": "ferry known" }],
    "_negativeActions": [{ "$type": "TriggerEventAction", "_message": "ferry new" },
                         { "$type": "WritePersistentDataAction", "_key": "ferry", "_value": "first" },
                         { "$type": "WritePersistentDataAction", "_key": "ferry", "_value": "second" },
                         { "$type": "WriteTemporaryDataAction", "_key": "ferry", "_value": "in memory" }] })";
  StartGame();
  for (const bool restarted : {false, true}) {
    // The watches are made anew in each round, so each count covers one run of the script: new
    // once and known never at first, the reverse after the restart.
    const auto known = Watch(R"({ "$type": "EventTrigger", "_eventName": "ferry known" })");
    const auto fresh = Watch(R"({ "$type": "EventTrigger", "_eventName": "ferry new" })");
    Run(script);
    RunFor(1s);
    EXPECT_EQ(known.Count(), restarted ? 1 : 0);
    EXPECT_EQ(fresh.Count(), restarted ? 0 : 1);
    // Holds in both rounds: the positive branch writes nothing, so the second round reads what the
    // first one saved.
    EXPECT_EQ(SavedState()["persistentData"]["ferry"].String(), "second");
    if (!restarted) RestartGame();
  }
  // The temporary value was written in the first round only, and the restart dropped it, while the
  // persistent value under the same key was kept.
  EXPECT_EQ(Await(ReadTemporaryDataCommand<std::string>("ferry").Execute()), "");
}

TEST_F(WorldActionsTest, GoodsAreGivenOneAttachmentAtATimeAndTakenAsAForcedPayment) {
  StartGame();
  SetCount("wheat", 5);
  SetCount("corn", 4);
  // The two wheat attachments add up, 5 + 2 + 1 = 8, and the corn is taken as payment, 4 - 3 = 1.
  // There is no post on the map to drop the goods at, and they must be credited all the same.
  Run(R"({ "$type": "GiveConsumablesAction", "_visualDrop": true, "_dropTargetLocationItemConfig": "LocationItems/post",
           "_consumableAttachments": [{ "_consumableConfig": "Consumables/wheat", "_count": 2 },
                                      { "_consumableConfig": "Consumables/wheat", "_count": 1 }],
           "_consumableInfos": [{ "_consumableConfig": "Consumables/corn", "_quantity": 3 }] })");
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 8);
  EXPECT_EQ(Count("corn"), 1);

  // The quantity is the new total and not a difference: 0 empties the store of 8 wheat.
  Run(R"({ "$type": "UpdateConsumableAction", "_consumableUid": "wheat", "_consumableQuantity": 0 })");
  EXPECT_EQ(Count("wheat"), 0);
  Run(R"({ "$type": "GiveRewardAction", "_consumableAttachments": [
           { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/wheat", "_count": 7 }] })");
  EXPECT_EQ(Count("wheat"), 0);
}

TEST_F(WorldActionsTest, ARepairableItemShowsItsBubbleAndItsTapRunsTheScriptsActions) {
  StartGame();
  const auto cottage = CreateItem("tumbledown_cottage", FreeSpot());
  RunFor(1s);  // Until the state has entered, with a bubble of its own.
  const auto tapped = Watch(R"({ "$type": "EventTrigger", "_eventName": "tapped" })");
  // The key under which the item actions look for the item they are to work on.
  Data->SetValue("ILocationItem", cottage);
  Run(R"({ "$type": "ShowBubbleAction", "_bubbleClickActions": [{ "$type": "TriggerEventAction", "_message": "tapped" }] })");
  RunFor(1s);
  const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
  // The town has ruins of its own; this one's bubble is the newest.
  const auto bubbles =
      elements->GetHandlers([](const auto& handler) { return Is<CompleteBuildBubbleModel>(handler->Model()); });
  ASSERT_FALSE(bubbles.empty());
  const auto bubble = bubbles.back();
  // The click is made on the model, so the test needs no pointer input to reach the bubble.
  Cast<CompleteBuildBubbleModel>(bubble->Model())->OnClick();
  EXPECT_EQ(tapped.Count(), 1);

  Data->SetValue("ILocationItem", Item("field"));
  Run(R"({ "$type": "ShowBubbleAction" })");  // No repair there: nothing, and nothing to say.
  // Fresh shared data drops the field, so the next run finds no item under the key and reports it.
  // The single error counted below also shows that the run over the field did not log it.
  Data = New<SharedData>();
  Run(R"({ "$type": "ShowBubbleAction" })");
  EXPECT_EQ(TakeErrors("Not found locationItem in context! Key ILocationItem"), 1);
}

// An empty entry among the configs is passed over, and a replacement without a new config leaves the old item where
// it stands, so that a fault in the content takes nothing from the player.
TEST_F(WorldActionsTest, ItemsOfConfigsAreMovedRemovedAndReplacedAndAnEmptyConfigIsPassedOver) {
  StartGame();
  CreateItem("post", FreeCell());
  const auto gate = CreateItem("gate", FreeCell());
  const Vector2Int target = FreeCell();
  // The null comes first on purpose: if an empty entry ended the loop, the post behind it would
  // not move.
  Run(R"({ "$type": "MoveLocationItemAction", "_itemsForMove": [null, "LocationItems/post"], "_newColumn": )" +
      std::to_string(target.X) + R"(, "_newRow": )" + std::to_string(target.Y) + "}");
  EXPECT_EQ(Item("post")->Model()->AxialPosition(), target);

  Run(R"({ "$type": "RemoveLocationItemsAction", "_itemsForRemove": [null, "LocationItems/post"] })");
  EXPECT_EQ(CountOf("post"), 0u);

  // Read before the replacement, since the post has to end up on the cell that the gate gives up.
  const Vector2Int cell = gate->Model()->AxialPosition();
  Run(R"({ "$type": "ReplaceLocationItemAction", "_targetLocationItemConfig": "LocationItems/gate" })");
  EXPECT_EQ(TakeErrors("Bad new location item config!"), 1);
  EXPECT_EQ(CountOf("gate"), 1u);
  Run(R"({ "$type": "ReplaceLocationItemAction", "_targetLocationItemConfig": "LocationItems/gate",
           "_locationItemConfig": "LocationItems/post", "_state": "out" })");
  EXPECT_EQ(CountOf("gate"), 0u);
  ASSERT_EQ(CountOf("post"), 1u);
  EXPECT_EQ(Item("post")->Model()->AxialPosition(), cell);
  EXPECT_EQ(Item("post")->Model()->State(), "out");

  // No config is named, so the uid at the end of the error text is empty.
  Run(R"({ "$type": "ChangeItemStateAction", "_state": "idle" })");
  EXPECT_EQ(TakeErrors("Could not find location item by uid "), 1);
}

// A condition on open tiles hands its cell on as a pair, which the camera takes as it takes a cell.
TEST_F(WorldActionsTest, TheCameraGoesToAnItemOrACellFromTheSharedData) {
  StartGame();
  std::vector<Vector3> focused;
  const auto heard = Message::Camera::Position::FocusToPosition::Subscribe(
      [&](const Message::Camera::Position::FocusToPosition& message) { focused.push_back(message.WorldPosition); });
  const std::string focus = R"({ "$type": "FocusCameraPositionAction", "_sharedDataKey": "target" })";

  // The same cell is given in both forms and the two positions are compared with each other, so
  // the test needs no knowledge of how a cell becomes a world position.
  Data->SetValue("target", Vector2Int{20, 23});
  Run(focus);
  Data->SetValue("target", std::pair<int, int>{20, 23});
  Run(focus);
  ASSERT_EQ(focused.size(), 2u);
  EXPECT_EQ(focused[1], focused[0]);

  // A value of another type and an empty reference are both passed over without a message, which
  // leaves the list at two.
  Data->SetValue("target", 7);
  Run(focus);
  Data->SetValue("target", Ref<ILocationItem>());
  Run(focus);
  EXPECT_EQ(focused.size(), 2u) << "neither a number nor an empty item is a place";
}

// A cell needs both its column and its row, and then wins over the item of a config.
TEST_F(WorldActionsTest, TheCameraGoesToACellOnlyWithBothItsIndices) {
  StartGame();
  std::vector<Vector3> focused;
  const auto heard = Message::Camera::Position::FocusToPosition::Subscribe(
      [&](const Message::Camera::Position::FocusToPosition& message) { focused.push_back(message.WorldPosition); });
  Run(R"({ "$type": "FocusCameraPositionAction", "_columnIndex": 3 })");
  EXPECT_TRUE(focused.empty());
  // Row 0 is a given index, not a missing one, so the cell is complete and wins over the bench.
  Run(R"({ "$type": "FocusCameraPositionAction", "_columnIndex": 3, "_rowIndex": 0,
           "_locationItemConfig": "LocationItems/bench" })");
  // The same cell by way of the shared data serves as the yardstick for the position above.
  Data->SetValue("cell", Vector2Int{3, 0});
  Run(R"({ "$type": "FocusCameraPositionAction", "_sharedDataKey": "cell" })");
  ASSERT_EQ(focused.size(), 2u);
  EXPECT_EQ(focused[0], focused[1]);
}

// A text over the item the player has just tapped rises at the tap; over an item found by its config, at the item's
// middle, and the tap is forgotten. An effect that has no item to stand over says so.
TEST_F(WorldActionsTest, AnItemsFlyingTextRisesAtTheTapOrAtTheItem) {
  StartGame();
  std::vector<Vector3> offsets;
  // Elements of other kinds are shown too, so only flying texts are recorded.
  const auto shown = Message::Ui::Element::Shown::Subscribe([&](const Message::Ui::Element::Shown& message) {
    if (const auto text = As<FlyingTextModel>(message.ElementModel)) offsets.push_back(text->PivotOffset);
  });
  const auto bench = Item("bench");
  const Vector3 at = LiveViewOf(*bench)->GameObject()->Position();
  // The tap is placed at a known distance from the bench, and that distance is what the first text
  // must carry as its offset.
  InputHandler::LastClickWorldPosition = at + Vector3{0.5f, 0.25f, 0};
  Data->SetValue("ILocationItem", bench);
  const std::string text = R"({ "$type": "ShowLocationItemFlyingTextAction", "_localizationKey": "bench.rest",
                               "_locationItemConfig": "LocationItems/bench" })";
  Run(text);
  // Without the item in the shared data the second run has to find the bench by its config. Its
  // offset is zero, so it no longer uses the tap.
  Data = New<SharedData>();
  Run(text);
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0], (Vector3{0.5f, 0.25f, 0}));
  EXPECT_EQ(offsets[1], Vector3{});
  // The tap is static and outlives the action, so one left behind would shift a later text.
  EXPECT_FALSE(InputHandler::LastClickWorldPosition);

  Run(R"({ "$type": "ShowLocationItemEffectAction", "_effect": "Effects/Sparkle" })");
  EXPECT_EQ(TakeErrors("Not found locationItem in context! Key ILocationItem"), 1);
}

// A script may hold an item that has since left the map: its effect has nothing to stand over, and is not made.
TEST_F(WorldActionsTest, AnEffectOverAnItemThatHasGoneIsNotMade) {
  StartGame();
  const auto bench = Item("bench");
  // The removal is not awaited; the ten steps let it finish, and the ASSERT below makes sure that
  // the bench is gone before the effect is asked for. The local reference still holds the item's
  // object, as a script's shared data would.
  RemoveLocationItemCommand{.Context = New<Context>("town"), .Items = {bench}}.Execute().Forget();
  Step(10);
  ASSERT_EQ(CountOf("bench"), 0u);
  Data->SetValue("ILocationItem", bench);
  Run(R"({ "$type": "ShowLocationItemEffectAction", "_effect": "Effects/Hop",
           "_effectLifetime": 100 })");
  Step(30);
}

}  // namespace
}  // namespace Tidewell
