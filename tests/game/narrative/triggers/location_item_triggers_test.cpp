/*
 * Runs the item, contract and quest triggers against a started game and counts their raises. Most
 * tests follow one path: start the game, create items, set up watches from trigger JSON, cause a
 * change, then compare counts or offered values. The change comes either from real commands and
 * player gestures, or from a message published by hand where the test needs a model or contract
 * the game would not produce itself. The watches must stand before the change, since they count
 * raises and do not look back at earlier ones.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/render/screen.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/triggers/contract_triggers.h"
#include "game/profile/items/location_item_model.h"
#include "tests/support/nodes_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class LocationItemTriggersTest : public NodesTest {
protected:
  void SetUp() override {
    // Both kinds of item share the kind "fence", so a filter by kind matches either while a filter
    // by config tells them apart.
    AddKindItem("post", "fence");
    AddKindItem("gate", "fence");
  }

  // As a point where the field shows, since a bubble that opens may cover it later.
  static std::string Field(int number) {
    const Vector2 point = Player::Reach(Format("item:field#{}", number));
    // The y is counted from the opposite edge of the screen: with a height of 1000, a point at 300
    // is written as 700. Both numbers are rounded to whole ones, giving a text such as "250,700"
    // that the player's gestures take as a target.
    return Format("{:.0f},{:.0f}", point.X, static_cast<float>(Screen::Size().Y) - point.Y);
  }

  void Remove(std::vector<Ref<ILocationItem>> items) {
    // The command is awaited to its end and two more steps follow, so that a test reads its counts
    // after the game has moved on.
    Await(RemoveLocationItemCommand{Town(), std::move(items)}.Execute());
    Step(2);
  }
  void Switch(const Ref<ILocationItem>& item, const std::string& state) {
    Await(UpdateLocationItemStateCommand{Town(), item, state}.Execute());
    Step(2);
  }
};

TEST_F(LocationItemTriggersTest, AnItemCountsAsCreatedInPlayOrWhenItSwitchesIntoAListedState) {
  StartGame();
  const auto any = Watch(R"({ "$type": "LocationItemCreatedTrigger" })");
  const auto posts = Watch(R"({ "$type": "LocationItemCreatedTrigger", "_locationItemConfigs": ["LocationItems/post"],
                                "_states": ["out"] })");
  const auto fences = Watch(R"({ "$type": "LocationItemCreatedTrigger", "_locationItemKind": "fence" })");
  const auto post = CreateItem("post", FreeCell());
  CreateItem("gate", FreeCell());
  EXPECT_EQ(any.Count(), 2);
  // The new post is not "out" yet, but the creation counts all the same: the listed states do not
  // hold it back. The gate has another config and is left out.
  EXPECT_EQ(posts.Count(), 1);
  EXPECT_EQ(fences.Count(), 2);

  // The same post raises a second time, now because it enters a state that the trigger lists.
  Switch(post, "out");
  EXPECT_EQ(posts.Count(), 2);

  SaveAndRestart();
  // Items that come back from the save are not creations, so even a watch without filters stays at
  // zero through five steps.
  const auto restored = Watch(R"({ "$type": "LocationItemCreatedTrigger" })");
  Step(5);
  EXPECT_EQ(restored.Count(), 0);
}

TEST_F(LocationItemTriggersTest, ARemovalRaisesOnceOrForEachItemThatMatches) {
  StartGame();
  const auto first = CreateItem("post", FreeCell());
  const auto second = CreateItem("gate", FreeCell());
  const auto third = CreateItem("post", FreeCell());
  Switch(first, "out");
  // The two types differ by one letter in name: LocationItemRemoveTrigger raises once for a whole
  // removal, LocationItemRemovedTrigger once for each matching item in it.
  const auto once = Watch(R"({ "$type": "LocationItemRemoveTrigger", "_locationItemKind": "fence" })");
  const auto blank = Watch(R"({ "$type": "LocationItemRemoveTrigger" })");
  const auto each = Watch(R"({ "$type": "LocationItemRemovedTrigger", "_locationItemKind": "fence" })");
  const auto idle = Watch(R"({ "$type": "LocationItemRemovedTrigger", "_locationItemKind": "fence",
                               "_itemStates": ["idle"] })");
  const auto posts =
      Watch(R"({ "$type": "LocationItemRemovedTrigger", "_locationItemConfigs": ["LocationItems/post"] })");
  // The column is known only after the item is placed, so it is joined into the JSON as a number:
  // column 12 gives "_columnIndex": 12}.
  const auto column = Watch(R"({ "$type": "LocationItemRemovedTrigger", "_columnIndex": )" +
                            std::to_string(third->Model()->Column()) + "}");

  const std::vector items{first, second, third};
  // Free cells may or may not share a column, so the expected count is worked out from the items.
  // It is at least one, as the third matches itself, and it is taken before the removal while the
  // models still stand in place.
  const auto inColumn = std::ranges::count_if(
      items, [&](const auto& item) { return item->Model()->Column() == third->Model()->Column(); });
  Remove(items);
  EXPECT_EQ(once.Count(), 1);
  // Without a filter this type raises nothing at all, unlike the creation trigger, which takes a
  // missing filter as a match for any item.
  EXPECT_EQ(blank.Count(), 0);
  EXPECT_EQ(each.Count(), 3);
  EXPECT_EQ(idle.Count(), 2);  // The first was "out"; those after it still count.
  EXPECT_EQ(posts.Count(), 2);
  EXPECT_EQ(column.Count(), inColumn);
}

// An item removed as its island is left is judged by its own config: the island's content, which a load by its uid
// would need, may be gone already.
TEST_F(LocationItemTriggersTest, ARemovedItemIsJudgedByItsOwnConfig) {
  StartGame();
  const auto post = CreateItem("post", FreeCell());
  const auto fences = Watch(R"({ "$type": "LocationItemRemovedTrigger", "_locationItemKind": "fence" })");
  const auto posts =
      Watch(R"({ "$type": "LocationItemRemovedTrigger", "_locationItemConfigs": ["LocationItems/post"] })");
  // The copied model gets a uid for which no content exists, while the message still carries the
  // live post. The triggers can match only by asking that item for its config.
  Json stored = Cast<LocationItemModel>(post->Model())->ToJson();
  stored.Set("uid", Json("post_of_an_island_left"));
  Message::LocationItem::Removed::Publish(
      std::vector<Message::LocationItem::Removed::Item>{{LocationItemModel::FromJson(stored), post}});
  Step(2);
  // No lookup by the made-up uid was tried, or its missing key would have been logged.
  EXPECT_EQ(TakeErrors("Not found key"), 0);
  EXPECT_EQ(fences.Count(), 1);
  EXPECT_EQ(posts.Count(), 1);
}

// An item whose address holds something else than an item config ends the trigger's look at it, and says so.
TEST_F(LocationItemTriggersTest, AnItemWhoseConfigIsNoItemConfigRaisesNothing) {
  // The content is set before the start. It gives the address of an item a config of another type,
  // so a load finds something there but not what the trigger needs.
  SetContent("test/LocationItems/not_an_item.json", R"({ "$type": "StorageUpgradesConfig" })");
  StartGame();
  const auto post = CreateItem("post", FreeCell());
  const auto created = Watch(R"({ "$type": "LocationItemCreatedTrigger" })");
  const auto remove = Watch(R"({ "$type": "LocationItemRemoveTrigger", "_locationItemKind": "fence" })");
  Json stored = Cast<LocationItemModel>(post->Model())->ToJson();
  stored.Set("uid", Json("not_an_item"));
  const auto model = LocationItemModel::FromJson(stored);
  Message::LocationItem::Created::Publish(model, true);
  // With no item beside the model, the config has to be found by the model's uid, which leads to
  // the wrong type.
  Message::LocationItem::Removed::Publish(std::vector<Message::LocationItem::Removed::Item>{{model, nullptr}});
  Step(2);
  // One error comes from the creation and one from the removal.
  EXPECT_EQ(TakeErrors("not_an_item"), 2);
  EXPECT_EQ(created.Count(), 0);
  EXPECT_EQ(remove.Count(), 0);
}

TEST_F(LocationItemTriggersTest, AStateSwitchRaisesWhileSomeItemOfTheConfigsIsInAListedState) {
  StartGame();
  const auto first = CreateItem("post", FreeCell());
  const auto second = CreateItem("post", FreeCell());
  const auto out =
      Watch(R"({ "$type": "LocationItemStateSwitchedTrigger", "_locationItemConfigs": ["LocationItems/post"],
                              "_itemStates": ["out"] })");
  const auto noConfigs = Watch(R"({ "$type": "LocationItemStateSwitchedTrigger", "_itemStates": ["out"] })");
  Switch(first, "out");
  Switch(second, "out");
  Switch(second, "idle");  // The first is still out.
  Switch(first, "idle");
  // The first switch leaves one post out, the second two, the third one, and each of these raises.
  // The fourth leaves none out and is silent, which makes three.
  EXPECT_EQ(out.Count(), 3);
  // A list of states without configs matches no item, so nothing is raised.
  EXPECT_EQ(noConfigs.Count(), 0);
}

TEST_F(LocationItemTriggersTest, ContractTriggersOfferTheirAmountsOnlyDuringTheRaise) {
  StartGame();
  const auto field = Item("field")->Model();
  const auto wheat = Assets::Load<ContractConfig>("Contracts/wheat");
  const auto corn = Assets::Load<ContractConfig>("Contracts/corn");
  const auto started = Watch(R"({ "$type": "StartedContractTrigger", "_contractConfig": ["Contracts/wheat"] })");
  const auto collected =
      Watch(R"({ "$type": "CollectedContractTrigger", "_locationItemConfigs": ["LocationItems/field"] })");
  const auto fields = Watch(R"({ "$type": "CollectedContractTrigger", "_kind": "field" })");
  const auto factories = Watch(R"({ "$type": "CollectedContractTrigger", "_kind": "factory" })");

  Message::Contract::Started::Publish(field, wheat);
  Message::Contract::Started::Publish(field, corn);
  Message::Contract::Collected::Publish(field, wheat, wheat->GetAttachmentContainer());
  // A collection without a contract or attachments still has to raise, with an amount of zero.
  Message::Contract::Collected::Publish(field, nullptr, nullptr);
  // The corn start is filtered out by the config, and the wheat start offers one.
  EXPECT_EQ(*started.Values, std::vector{1});
  // After the raise the trigger reads zero again, so a value must be taken while the raise runs.
  EXPECT_EQ(As<IValueProvider<int>>(started.Trigger)->Value(), 0);
  const int yield = wheat->GetMainReward()->Count();
  EXPECT_EQ(*collected.Values, (std::vector{yield, 0}));  // No product: nothing left over from the last raise.
  // The kind is judged by the field alone, so the raise without a contract counts too.
  EXPECT_EQ(fields.Count(), 2);
  EXPECT_EQ(factories.Count(), 0);
}

// Past the first lesson, which would hold the sown fields until its sowing is done.
TEST_F(LocationItemTriggersTest, SowingAndCuttingWheatIsHeardAsThePlayerDoesIt) {
  StartWithState(R"({"persistentData": {"welcome_heard": "yes"},
                     "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat"], "lastClosed": "harvest_wheat"}})");
  const auto wheat = Assets::Load<ContractConfig>("Contracts/wheat");
  const auto sown = Watch(R"({ "$type": "StartedContractTrigger", "_locationItemConfigs": ["LocationItems/field"],
                               "_contractConfig": ["Contracts/wheat"] })");
  const auto ripe = Watch(R"({ "$type": "CompletedContractTrigger", "_contractConfig": ["Contracts/wheat"] })");
  const auto cut = Watch(R"({ "$type": "CollectedContractTrigger", "_kind": "field" })");

  Player::Tap(Field(1));
  Player::Drag({"Seed#1", Field(1), Field(2)});
  // The wait follows the duration in the config, with two seconds to spare, so the test holds if
  // the growing time changes.
  RunFor(wheat->Duration() + 2s);
  Player::Tap(Field(1));
  Player::Tap("SickleBubble/Slot");
  RunFor(500ms);
  Player::Tap("SickleBubble/Slot");
  RunFor(1s);

  // One drag over two fields gives two raises of one, not a single raise of two.
  EXPECT_EQ(*sown.Values, (std::vector{1, 1}));
  EXPECT_EQ(ripe.Count(), 2);
  const int yield = wheat->GetMainReward()->Count();
  // Each field is collected on its own and offers its full yield, so the amounts are not summed.
  EXPECT_EQ(*cut.Values, (std::vector{yield, yield}));
}

TEST_F(LocationItemTriggersTest, TheFirstQuestIsHeardWhenSowingCompletesIt) {
  StartGame();
  const auto completed = Watch(R"({ "$type": "QuestsUpdatedTrigger", "_questUids": ["sow_wheat"],
                                    "_triggerOnlyOnState": true, "_questsState": 4 })");
  const auto others = Watch(R"({ "$type": "QuestsUpdatedTrigger", "_questUids": ["harvest_wheat"] })");
  Player::Tap(Field(1));
  Player::Drag({"Seed#1", Field(1), Field(2)});
  RunFor(1s);
  // Two sown fields leave the quest open; the third, sown below, completes it.
  EXPECT_EQ(completed.Count(), 0);
  Player::Tap(Field(3));
  Player::Drag({"Seed#1", Field(3)});
  RunFor(1s);
  EXPECT_EQ(completed.Count(), 1);
  EXPECT_EQ(others.Count(), 0);
}

TEST_F(LocationItemTriggersTest, AContractTriggerBuiltFromUidsFiltersByThoseThatExist) {
  StartGame();
  // The uid without a config is dropped and the other two remain as the filter. Of the three
  // starts below, wheat and corn pass and carrot does not, which gives two.
  const auto trigger = Watch(New<StartedContractTrigger>(std::vector<std::string>{"wheat", "no_such_crop", "corn"}));
  Step();
  const auto field = Item("field")->Model();
  for (const std::string uid : {"wheat", "carrot", "corn"})
    Message::Contract::Started::Publish(field, Assets::Load<ContractConfig>("Contracts/" + uid));
  EXPECT_EQ(trigger.Count(), 2);
}

}  // namespace
}  // namespace Tidewell
