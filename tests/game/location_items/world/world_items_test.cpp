#include <algorithm>

#include "base/text/format.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/mobile/purchase_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/location_items/world/chest_state.h"
#include "game/location_items/world/folk/character_npc_state.h"
#include "game/location_items/world/region_unlock_popup.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/network/network_service.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

class WorldItemsTest : public ItemsTest {
protected:
  void StartAt(int level, const std::string& layout) {
    SetLayout(layout);
    StartWithState(Format(R"({{ "consumables": {{ "level": {}, "coin": 5000, "diamond": 0, "barn_capacity": 500,
                                "silo_capacity": 500 }}, "locations": {{ "town": {{ "state": "started" }} }} }})",
                          level));
  }

  static std::vector<std::pair<std::string, int>> Price(const std::vector<ConsumableInfo>& price) {
    std::vector<std::pair<std::string, int>> pairs;
    for (const auto& entry : price) pairs.emplace_back(entry.ItemConsumableConfig->Uid(), entry.Count);
    return pairs;
  }

  static Ref<RepairItemState> Repair(const Ref<ILocationItem>& item) {
    return As<RepairItemState>(item->ActiveState());
  }

  static void Click(const Ref<ILocationItem>& item, int times = 1) {
    while (times-- > 0) item->ActiveState()->View()->ClickEvent().Invoke();
  }

  // A town with a stone whose crumbling lasts ten seconds, and two pickaxes: one of them is spent on it, and the
  // stone still stands.
  void StartBreakingTheStoneSlowly() {
    const std::string view = "location_items/world/Views/stone.json";
    std::string slow = ReadContentFolder("content").at(view);
    const std::string clip = R"("_destroyDuration": 0.7)";
    slow.replace(slow.find(clip), clip.size(), R"("_destroyDuration": 10)");
    SetContent(view, slow);
    StartAt(3, R"({ "Uid": "stone", "ItemId": 820, "Column": 30, "Row": 30, "State": "idle" })");
    SetCount("pickaxe", 2);
    SavedState();
    Click(Item("stone"));
    RunFor(500ms);
    Player::Tap("DestroyableBubbleModel/Slot");
    Step();
    ASSERT_EQ(Count("pickaxe"), 1);
  }

  static std::vector<uint32_t> RemovedIds() {
    return ProfileServiceUtility::GetModel<ILocationsModel>()
        ->TryGetLocationModel("town")
        ->TryGetRemovedLocationItemsModel()
        ->ItemIds();
  }
};

TEST_F(WorldItemsTest, ACottageAsksAndGivesWhatItsOwnEntriesSayAndFallsBackOnItsConfig) {
  StartAt(3, R"(
    { "Uid": "tumbledown_cottage", "ItemId": 801, "Column": 24, "Row": 34, "State": "broken", "Data": [
      { "$type": "DataRequire", "_stateKey": "broken", "_items": [{ "_uid": "paint", "_count": 2 }, { "_uid": "nothing", "_count": 3 }] },
      { "$type": "DataGive", "_stateKey": "broken", "_items": [{ "_uid": "chest_key", "_count": 5 }] }] },
    { "Uid": "tumbledown_cottage", "ItemId": 802, "Column": 6, "Row": 35, "State": "broken", "Data": [
      { "$type": "DataRequire", "_stateKey": "broken", "_items": [{ "_uid": "nothing", "_count": 3 }] }] })");
  const auto own = Items()->GetLocationItem(801);
  const auto unknown = Items()->GetLocationItem(802);
  EXPECT_EQ(Price(Repair(own)->Requirements()), (std::vector<std::pair<std::string, int>>{{"paint", 2}}));
  EXPECT_EQ(Price(Repair(unknown)->Requirements()),
            (std::vector<std::pair<std::string, int>>{{"plank", 2}, {"brick", 2}, {"coin", 100}}));
  EXPECT_EQ(Repair(own)->GetAttachments().size(), 3u);  // Experience, a hummingbird, and its own keys.

  SetCount("paint", 2);
  Click(own);
  Player::Tap("Confirm");
  RunFor(2s);
  EXPECT_EQ(Count("chest_key"), 5);
  EXPECT_EQ(Count("paint"), 0);
  EXPECT_EQ(Count("colibri_red"), 1);
  EXPECT_EQ(Items()->TryGetLocationItems("cottage").size(), 1u);
}

// A record written elsewhere: an entry that is no object counts as absent, and a count that is no whole number is
// passed over; the cottage still enters its state.
TEST_F(WorldItemsTest, BrokenEntriesInAStoredRecordLeaveTheConfigsPriceAndTheFarm) {
  SetLayout("");
  StartWithState(R"({ "consumables": { "level": 3 }, "locations": { "town": { "state": "started", "location_items": {
    "900": { "uid": "tumbledown_cottage", "col": 24, "row": 34, "state": "broken", "data": { "brokenDataRequire": 5 } },
    "901": { "uid": "tumbledown_cottage", "col": 6, "row": 35, "state": "broken",
             "data": { "brokenDataRequire": { "plank": 1.5, "brick": 1 } } } } } } })");
  EXPECT_EQ(TakeErrors("no whole number"), 1);
  EXPECT_EQ(Price(Repair(Items()->GetLocationItem(900))->Requirements()),
            (std::vector<std::pair<std::string, int>>{{"plank", 2}, {"brick", 2}, {"coin", 100}}));
  EXPECT_EQ(Price(Repair(Items()->GetLocationItem(901))->Requirements()),
            (std::vector<std::pair<std::string, int>>{{"brick", 1}}));
}

TEST_F(WorldItemsTest, ARepairRecordsTheItemsItTakesAwayOnceEach) {
  for (const auto& [name, removal] : {std::pair{"both", R"("_itemUid": 7, "_removeItems": [7, 9])"},
                                      {"apart", R"("_itemUid": 11, "_removeItems": [12])"}})
    SetContent(Format("test/LocationItems/ruin_{}.json", name), Format(R"({{ "$type": "LocationItemConfig",
      "_startStateId": "broken", "_stateConfigs": [{{ "$type": "RepairStateConfig", "_stateId": "broken",
        "_viewReference": "Views/stump", {},
        "_repairCostConsumables": [{{ "ItemConsumableConfig": "Consumables/coin", "Count": 1 }}],
        "_exitPoints": [{{ "_action": {{ "$type": "RemoveLocationItemAction" }} }}] }}] }})",
                                                                       removal));
  StartAt(3, R"({ "Uid": "ruin_both", "ItemId": 850, "Column": 30, "Row": 30, "State": "broken" })");
  Click(Item("ruin_both"));
  Player::Tap("Confirm");
  RunFor(1s);
  EXPECT_EQ(RemovedIds(), (std::vector<uint32_t>{7, 9, 850}));
  EXPECT_EQ(Count("coin"), 4999);

  const auto apart = CreateItem("ruin_apart", {32, 30});
  Click(apart);
  Player::Tap("Confirm");
  RunFor(1s);
  EXPECT_EQ(RemovedIds(), (std::vector<uint32_t>{7, 9, 850, 11, 12, apart->Model()->ItemId()}));
}

// A reward that comes by chance is drawn when the popup first shows it, and the repair then gives exactly that.
TEST_F(WorldItemsTest, ARepairPopupShowsWhatTheRepairGivesChancesIncluded) {
  constexpr int Ruins = 10;
  std::string layout;
  for (int ruin = 0; ruin < Ruins; ++ruin) {
    SetContent(Format("test/LocationItems/chance_ruin_{}.json", ruin), R"({ "$type": "LocationItemConfig",
      "_startStateId": "broken", "_stateConfigs": [{ "$type": "RepairStateConfig", "_stateId": "broken",
        "_viewReference": "Views/stump", "_overrideViewReference": "Goods/RepairPopup",
        "_repairCostConsumables": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 1 }],
        "_attachmentContainer": { "_attachments": [
          { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/xp", "_count": 1 },
          { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/chest_key", "_count": 1,
            "_probability": 0.5 }] },
        "_exitPoints": [{ "_action": { "$type": "RemoveLocationItemAction" } }] }] })");
    layout += Format(R"({}{{ "Uid": "chance_ruin_{}", "ItemId": {}, "Column": {}, "Row": 30, "State": "broken" }})",
                     ruin == 0 ? "" : ",", ruin, 860 + ruin, 20 + 2 * ruin);
  }
  StartAt(3, layout);
  const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
  int shownKeys = 0;
  for (int ruin = 0; ruin < Ruins; ++ruin) {
    Click(Item(Format("chance_ruin_{}", ruin)));
    RunFor(500ms);
    const auto popup = elements->TryGetHandler(
        [](const Ref<IUiElementHandler>& handler) { return Is<SpendConsumablePopupModel>(handler->Model()); });
    ASSERT_TRUE(popup);
    const auto& rewards = Cast<SpendConsumablePopupModel>(popup->Model())->Rewards;
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards.front()->ItemConfig()->Uid(), "xp");
    for (const auto& reward : rewards)
      if (reward->ItemConfig()->Uid() == "chest_key") shownKeys += reward->Count();
    Player::Tap("Confirm");
    RunFor(1s);
    ASSERT_EQ(Count("chest_key"), shownKeys) << "ruin " << ruin;
  }
  EXPECT_GT(shownKeys, 0);
  EXPECT_LT(shownKeys, Ruins);
}

TEST_F(WorldItemsTest, ABushGoesForOneTapAndPaysOnceHoweverOftenItIsTapped) {
  StartAt(3, R"({ "Uid": "bush", "ItemId": 810, "Column": 30, "Row": 30, "State": "idle" })");
  Click(Item("bush"), 3);
  RunFor(2s);
  EXPECT_TRUE(Items()->TryGetLocationItems("bush").empty());
  EXPECT_EQ(Count("coin"), 5002);
  EXPECT_EQ(Count("xp"), 1);
}

// The content check of a chest, a region, an obstacle and a repair refuses a config that would break in play (a repair
// that asks nothing would be free): the game logs its file and what is wrong, and places no such item.
TEST_F(WorldItemsTest, AChestRegionObstacleOrRepairConfigThatFailsItsCheckIsRefused) {
  SetContent("test/LocationItems/bad_chest.json", R"({ "$type": "LocationItemConfig", "_startStateId": "locked",
    "_stateConfigs": [{ "$type": "ChestStateConfig", "_stateId": "locked", "_viewReference": "Views/wooden_chest" }] })");
  SetContent("test/LocationItems/bad_patch.json", R"({ "$type": "RegionLocationItemConfig", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "RegionStateConfig", "_stateId": "idle", "_viewReference": "Views/stone",
      "_regionUnlockItemConfigs": [{ "LocationItemConfig": "LocationItems/bush", "Offset": [2, 0] },
                                   { "Offset": [-1, -2] }] }] })");
  SetContent("test/LocationItems/bad_stone.json", R"({ "$type": "LocationItemConfig", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "DestroyableStateConfig", "_stateId": "idle", "_viewReference": "Views/stone",
      "_consumableInfo": { "Count": 1 } }] })");
  SetContent("test/LocationItems/bad_cottage.json", R"({ "$type": "LocationItemConfig", "_startStateId": "broken",
    "_stateConfigs": [{ "$type": "RepairStateConfig", "_stateId": "broken", "_viewReference": "Views/tumbledown_cottage",
      "_repairCostConsumables": [] }] })");
  StartAt(5, "");
  const char* cases[][2] = {
      {"bad_chest", "_stateConfigs[0]: ChestStateConfig: _unlockContractConfigReference is not set"},
      {"bad_patch", "_regionUnlockItemConfigs[1]: LocationItemConfig is not set"},
      {"bad_stone", "_consumableInfo: a tool count above 0 needs the tool's config"},
      {"bad_cottage", "_stateConfigs[0]: RepairStateConfig: _repairCostConsumables has no entry"}};
  for (const auto& [uid, problem] : cases) {
    EXPECT_THROW(CreateItem(uid, {30, 30}), std::exception) << uid;
    const std::string line = LoggedLineWith(std::string("test/LocationItems/") + uid + ".json");
    EXPECT_TRUE(line.contains(problem)) << uid << ": " << line;
    EXPECT_GE(TakeErrors(uid), 1) << uid;
    EXPECT_TRUE(Items()->TryGetLocationItems(uid).empty()) << uid;
  }
}

// The pickaxe leaves the counter at once and the stone after its animation, but they reach the server in one write: a
// game killed during the animation has both still, and one that lives on has neither.
TEST_F(WorldItemsTest, AStonesPickaxeAndTheStoneReachTheServerTogether) {
  StartAt(3, R"({ "Uid": "stone", "ItemId": 820, "Column": 30, "Row": 30, "State": "idle" })");
  SetCount("pickaxe", 2);
  const auto serverHas = [&] {
    Session::Service::Get<INetworkService>()->FlushNetworkData();
    Step(3);
    const Json state = Server().PlayerState();
    const bool removed = state["locations"]["town"]["removed_location_items"].ToText().contains("820");
    return std::pair(state["consumables"]["pickaxe"].As<int>(), !removed);
  };
  ASSERT_EQ(serverHas(), std::pair(2, true));
  Click(Item("stone"));
  RunFor(500ms);
  Player::Tap("DestroyableBubbleModel/Slot");
  Step();
  EXPECT_EQ(Count("pickaxe"), 1);
  ASSERT_EQ(Items()->TryGetLocationItems("stone").size(), 1u) << "the stone went before its animation";
  EXPECT_EQ(serverHas(), std::pair(2, true));
  RunFor(2s);
  EXPECT_TRUE(Items()->TryGetLocationItems("stone").empty());
  EXPECT_EQ(serverHas(), std::pair(1, false));
}

// A reload, as the alert of a connection fault offers, may come while the stone crumbles, and a clip longer than the
// reload waits for the last changes: the pickaxe and the stone still reach the server together or not at all, and the
// farm after the reload is what the server holds.
TEST_F(WorldItemsTest, AReloadWhileTheStoneCrumblesKeepsThePickaxeWithTheStone) {
  ASSERT_NO_FATAL_FAILURE(StartBreakingTheStoneSlowly());
  ASSERT_EQ(Items()->TryGetLocationItems("stone").size(), 1u);
  ReloadGame();
  RunFor(5s);
  const Json state = SavedState();
  const int pickaxes = state["consumables"]["pickaxe"].As<int>();
  const bool standing = !state["locations"]["town"]["removed_location_items"].ToText().contains("820");
  EXPECT_TRUE((pickaxes == 2 && standing) || (pickaxes == 1 && !standing)) << pickaxes << " " << standing;
  EXPECT_EQ(Count("pickaxe"), pickaxes);
  EXPECT_EQ(Items()->TryGetLocationItems("stone").size(), standing ? 1u : 0u);
}

// A trip that leaves the town while the stone crumbles cuts its clip off: the pickaxe comes back with the stone, and
// the server and the town that the trip home rebuilds agree on both.
TEST_F(WorldItemsTest, LeavingWhileTheStoneCrumblesGivesThePickaxeBack) {
  ASSERT_NO_FATAL_FAILURE(StartBreakingTheStoneSlowly());
  Await(SwitchLocationCommand{"town"}.Execute());
  RunFor(5s);
  const Json state = SavedState();
  EXPECT_EQ(state["consumables"]["pickaxe"].As<int>(), 2);
  EXPECT_FALSE(state["locations"]["town"]["removed_location_items"].ToText().contains("820"));
  EXPECT_EQ(Count("pickaxe"), 2);
  EXPECT_EQ(Items()->TryGetLocationItems("stone").size(), 1u);
}

// The lockpick of one chest's bubble, dropped on another that is unlocking or already unlocked, neither charges again
// nor starts that chest's wait over.
TEST_F(WorldItemsTest, ALockpickOnAChestThatIsNoLongerShutTakesNothing) {
  StartAt(5, R"({ "Uid": "wooden_chest", "ItemId": 850, "Column": 30, "Row": 30, "State": "locked" },
              { "Uid": "iron_chest", "ItemId": 851, "Column": 33, "Row": 30, "State": "locked" })");
  const auto contract = [](const std::string& uid) { return Item(uid)->Model()->Contracts().at(0); };
  Click(Item("wooden_chest"));
  Player::Tap("UnlockBubbleModel/Lockpick");
  RunFor(1s);
  ASSERT_TRUE(contract("wooden_chest")->IsProcessing());
  EXPECT_EQ(Count("coin"), 4960);

  for (const TimeSpan later : {TimeSpan{}, TimeSpan{15min}}) {
    RunFor(later);
    const bool unlocking = contract("wooden_chest")->IsProcessing();
    const DateTime stamp = contract("wooden_chest")->Timestamp();
    Click(Item("iron_chest"));
    Player::Drag({"UnlockBubbleModel/Lockpick", "item:wooden_chest"});
    RunFor(1s);
    EXPECT_EQ(Count("coin"), 4960);
    EXPECT_EQ(contract("wooden_chest")->IsProcessing(), unlocking);
    EXPECT_EQ(contract("wooden_chest")->Timestamp(), stamp);
    EXPECT_TRUE(contract("iron_chest")->IsEmpty());
    Player::Back();
  }
  EXPECT_TRUE(contract("wooden_chest")->IsCompleted());

  Click(Item("wooden_chest"));
  RunFor(3s);
  EXPECT_TRUE(Items()->TryGetLocationItems("wooden_chest").empty());
  EXPECT_EQ(Count("coin"), 4980);
}

// Three keys open the iron chest, whose contract holds them as -3 beside its loot: the keys go, the loot comes without
// them, and the announcement of the opening names them too. Keys dropped on a chest that a lockpick is opening open it
// as well.
TEST_F(WorldItemsTest, KeysOpenAChestInAnyStateAndAreNoPartOfItsLoot) {
  StartAt(5, R"({ "Uid": "wooden_chest", "ItemId": 850, "Column": 30, "Row": 30, "State": "locked" },
              { "Uid": "iron_chest", "ItemId": 851, "Column": 33, "Row": 30, "State": "locked" })");
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> opened;
  const auto hearing = Message::Other::ChestOpened::Subscribe([&](const Message::Other::ChestOpened& message) {
    std::vector<std::pair<std::string, int>> named;
    for (const auto& attachment : message.Attachments)
      named.emplace_back(attachment->GetItemConsumableConfig()->Uid(), attachment->Count());
    opened.emplace_back(message.ChestId, named);
  });
  EXPECT_EQ(As<ChestState>(Item("iron_chest")->ActiveState())->CostKeyCount(), 3);

  Click(Item("wooden_chest"));
  Player::Tap("UnlockBubbleModel/Lockpick");
  RunFor(1s);
  ASSERT_TRUE(Item("wooden_chest")->Model()->Contracts().at(0)->IsProcessing());
  SetCount("chest_key", 4);
  const int coins = Count("coin");
  Click(Item("iron_chest"));
  Player::Drag({"UnlockBubbleModel/Key", "item:wooden_chest"});
  RunFor(3s);
  EXPECT_TRUE(Items()->TryGetLocationItems("wooden_chest").empty());
  EXPECT_EQ(Count("chest_key"), 3);
  EXPECT_EQ(Count("coin"), coins + 20);

  Player::Back();
  Click(Item("iron_chest"));
  Player::Tap("UnlockBubbleModel/Key");
  RunFor(3s);
  EXPECT_TRUE(Items()->TryGetLocationItems("iron_chest").empty());
  EXPECT_EQ(Count("chest_key"), 0);
  EXPECT_EQ(Count("coin"), coins + 20 + 250);
  EXPECT_EQ(Count("diamond"), 5);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened.at(0).first, "wooden_chest");
  EXPECT_EQ(opened.at(1).first, "iron_chest");
  EXPECT_EQ(opened.at(1).second.at(0), (std::pair<std::string, int>{"chest_key", -3}));
  EXPECT_EQ(opened.at(1).second.size(), 7u);
}

// The lockpick may finish while the player is in the bank for the speed-up's diamonds: then there is nothing left to
// pay for, and the chest shows that it waits to be opened.
TEST_F(WorldItemsTest, AChestThatUnlocksWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  StartAt(5, R"({ "Uid": "wooden_chest", "ItemId": 850, "Column": 30, "Row": 30, "State": "locked" })");
  Click(Item("wooden_chest"));
  Player::Tap("UnlockBubbleModel/Lockpick");
  RunFor(10min);
  Click(Item("wooden_chest"));
  Player::Tap("SpeedUpTimeBubbleModel/SpeedUp");
  Player::Tap("SpeedUpTimeBubbleModel/SpeedUp/Armed");
  RunFor(6min);
  ASSERT_TRUE(Item("wooden_chest")->Model()->Contracts().at(0)->IsCompleted());
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  Player::Tap("OfferBankPopupModel/Scroll/Viewport/Offers/Items/ItemOffer/Buy");
  Player::Tap("BankBoughtItemPopupModel");
  RunFor(2s);
  EXPECT_EQ(Count("diamond"), 110) << "the pack bought, and nothing charged";
  const auto chest =
      Item("wooden_chest")->ActiveState()->View()->GameObject()->GetComponentInChildren<SkeletonAnimation>();
  EXPECT_EQ(chest->State()->GetCurrent(0)->Name(), "wait");

  Click(Item("wooden_chest"));
  RunFor(3s);
  EXPECT_TRUE(Items()->TryGetLocationItems("wooden_chest").empty());
  EXPECT_EQ(Count("diamond"), 110);
}

// The diamonds of a speed-up are gone once they reach the server; a reload before the lid is up must not lose what
// they paid for.
TEST_F(WorldItemsTest, AChestSpedUpJustBeforeAReloadIsUnlockedAfterIt) {
  StartAt(5, R"({ "Uid": "wooden_chest", "ItemId": 850, "Column": 30, "Row": 30, "State": "locked" })");
  Click(Item("wooden_chest"));
  Player::Tap("UnlockBubbleModel/Lockpick");
  RunFor(10min);
  SetCount("diamond", 10);
  SavedState();
  Click(Item("wooden_chest"));
  Player::Tap("SpeedUpTimeBubbleModel/SpeedUp");
  Player::Tap("SpeedUpTimeBubbleModel/SpeedUp/Armed");
  const int paid = 10 - Count("diamond");
  ASSERT_GT(paid, 0);
  SavedState();
  ReloadGame();
  RunFor(1s);
  EXPECT_EQ(Count("diamond"), 10 - paid);
  ASSERT_TRUE(Item("wooden_chest")->Model()->Contracts().at(0)->IsCompleted());
  Click(Item("wooden_chest"));
  RunFor(3s);
  EXPECT_TRUE(Items()->TryGetLocationItems("wooden_chest").empty());
  EXPECT_EQ(Count("diamond"), 10 - paid);
}

TEST_F(WorldItemsTest, ARegionPlacesWhatStoodBehindItAtItsOffsetsAndRecordsItsIdEachTime) {
  SetContent("test/LocationItems/patch.json", R"({ "$type": "RegionLocationItemConfig", "_startStateId": "idle",
    "_stateConfigs": [{ "$type": "RegionStateConfig", "_stateId": "idle", "_viewReference": "Views/stone",
      "_regionUnlockCostInfo": { "ItemConsumableConfig": "Consumables/coin", "Count": 100 }, "_regionId": 4,
      "_regionUnlockItemConfigs": [{ "LocationItemConfig": "LocationItems/bush", "Offset": [2, 0] },
                                   { "LocationItemConfig": "LocationItems/stump", "Offset": [-1, -2] }] }] })");
  StartAt(3, R"({ "Uid": "patch", "ItemId": 860, "Column": 30, "Row": 30, "State": "idle" },
               { "Uid": "patch", "ItemId": 861, "Column": 36, "Row": 36, "State": "idle" })");
  for (const uint32_t id : {860u, 861u}) {
    Click(Items()->GetLocationItem(id));
    Player::Tap("Confirm");
    RunFor(1s);
  }
  EXPECT_TRUE(Items()->TryGetLocationItems("patch").empty());
  EXPECT_EQ(Count("coin"), 4800);
  std::vector<Vector2Int> bushes, stumps;
  for (const auto& bush : Items()->TryGetLocationItems("bush")) bushes.push_back(bush->Model()->AxialPosition());
  for (const auto& stump : Items()->TryGetLocationItems("stump")) stumps.push_back(stump->Model()->AxialPosition());
  EXPECT_EQ(bushes, (std::vector<Vector2Int>{{32, 30}, {38, 36}}));
  EXPECT_EQ(stumps, (std::vector<Vector2Int>{{29, 28}, {35, 34}}));
  EXPECT_EQ(*Model<IStateModel>()->OpenRegions(), (std::vector<int>{4, 4}));
  EXPECT_EQ(SavedState()["open_regions"], Json::Parse("[4, 4]"));
}

TEST_F(WorldItemsTest, TheRegionPopupWeighsThePriceAgainstWhatThePlayerHolds) {
  StartAt(3, "");
  for (const auto& [held, text, red] : {std::tuple{3, "3/5", true}, {5, "5/5", false}}) {
    const auto popup = New<RegionUnlockPopupModel>();
    popup->HeaderLocalizationKey = "northern_thicket.title";
    popup->RegionUnlockCostInfo = {ConsumableUtility::TryGetConsumableConfigByUid("coin").Result(), 5};
    popup->GetCurrentCurrencyCount = [held] { return held; };
    ShowElementCommand(popup, true).Execute().Forget();
    RunFor(1s);
    const auto count = Scene::Find("RegionUnlockPopupModel/Body/Well/Price/Count")->GetComponent<TextLabel>();
    EXPECT_EQ(count->GetLayout().PlainText(), text);
    EXPECT_EQ(count->GetColor().G < 0.5f, red) << text;
    Player::Tap("RegionUnlockPopupModel/Close");
    RunFor(1s);
  }
}

TEST_F(WorldItemsTest, ATravellerDrawsHisClipsByWeight) {
  StartAt(3, R"({ "Uid": "traveller", "ItemId": 870, "Column": 30, "Row": 30, "State": "waiting" })");
  RunFor(2s);
  Player::Expect("FeedAnimalBubbleModel");  // His own bubble, which shows what he asks for.
  const auto view = As<CharacterNpcView>(Item("traveller")->ActiveState()->View());
  const auto animator = view->GameObject()->Find("Art")->GetComponent<Animator>();
  // Weights 10, 20, 20 and 50, for the clips 3, 1, 2 and 0.
  for (const auto& [draw, clip] : {std::pair{0, 3}, {10, 3}, {11, 1}, {30, 1}, {31, 2}, {50, 2}, {51, 0}, {100, 0}}) {
    view->StartRandomAnimation(draw);
    EXPECT_EQ(animator->GetInteger("Clip"), clip) << draw;
  }
}

// A talk bubble that outlived its state would open the popup of a state that is gone.
TEST_F(WorldItemsTest, ACharactersTalkBubbleGoesWithItsState) {
  SetContent("test/LocationItems/guest.json", R"({ "$type": "LocationItemConfig", "_startStateId": "waiting",
    "_stateConfigs": [{ "$type": "CharacterNpcStateConfig", "_stateId": "waiting", "_viewReference": "Views/traveller",
        "_costConsumables": [{ "ItemConsumableConfig": "Consumables/wheat", "Count": 1 }] },
      { "$type": "TriggeredExitStateConfig", "_stateId": "gone", "_viewReference": "Views/traveller" }] })");
  StartAt(3, R"({ "Uid": "guest", "ItemId": 871, "Column": 30, "Row": 30, "State": "waiting" })");
  RunFor(2s);
  Player::Expect("ClickableBubbleWithCheckmarkModel");
  Await(UpdateLocationItemStateCommand{Town(), Item("guest"), "gone"}.Execute());
  RunFor(1s);
  Player::ExpectNo("ClickableBubbleWithCheckmarkModel");
}

// The hut moves on only where its config says how; a hut whose exit point names another step takes more deliveries.
TEST_F(WorldItemsTest, AHutWithNothingBehindItsExitPointTakesAnotherDelivery) {
  SetContent("test/LocationItems/shed.json", R"({ "$type": "LocationItemConfig", "_startStateId": "leaky",
    "_stateConfigs": [{ "$type": "WigwamStateConfig", "_stateId": "leaky", "_viewReference": "Views/hut_tattered",
      "_requiredConsumables": { "ItemConsumableConfig": "Consumables/corn", "Count": 1 }, "_nextState": "State1",
      "_rewards": { "_attachments": [{ "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 40 }] },
      "_exitPoints": [{ "_exitPointId": 1, "_action": { "$type": "RemoveLocationItemAction" } }] }] })");
  StartAt(3, R"({ "Uid": "shed", "ItemId": 872, "Column": 30, "Row": 30, "State": "leaky" })");
  SetCount("corn", 2);
  for (int delivery = 1; delivery <= 2; ++delivery) {
    Click(Item("shed"));
    Player::Tap("Confirm");
    RunFor(2s);
    EXPECT_EQ(Count("corn"), 2 - delivery);
    EXPECT_EQ(Count("coin"), 5000 + 40 * delivery);
  }
  EXPECT_EQ(Item("shed")->ActiveState()->StateId(), "leaky");
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

class ColibriTreeTest : public WorldItemsTest {
protected:
  static std::string SkinOf(const Ref<ILocationItem>& tree) {
    const auto birds = LiveViewOf(*tree)->GameObject()->Find("Birds");
    if (!birds->IsActiveSelf()) return "off";
    return birds->GetComponent<SkeletonAnimation>()->GetSkeleton()->Skin();
  }
};

// Birds fill the trees in the order they came; all leave together, and only on a later change of the birds.
TEST_F(ColibriTreeTest, BirdsFillTheTreesInOrderAndTheTreesMoveOnTogether) {
  StartAt(3, R"({ "Uid": "colibri_tree", "ItemId": 880, "Column": 30, "Row": 30, "State": "waiting" },
               { "Uid": "colibri_tree", "ItemId": 881, "Column": 33, "Row": 30, "State": "waiting" },
               { "Uid": "colibri_tree", "ItemId": 882, "Column": 36, "Row": 30, "State": "waiting" })");
  SetCount("colibri_red", 3);
  SetCount("colibri_blue", 2);
  SaveAndRestart();
  const auto tree = [](uint32_t id) { return Items()->GetLocationItem(id); };
  EXPECT_EQ(SkinOf(tree(880)), "both");
  EXPECT_EQ(SkinOf(tree(881)), "both");
  EXPECT_EQ(SkinOf(tree(882)), "red");
  Message::Location::Event::LoadComplete::Publish("town");
  RunFor(1s);
  EXPECT_EQ(tree(880)->ActiveState()->StateId(), "waiting");

  SetCount("colibri_blue", 3);
  RunFor(1s);
  for (const uint32_t id : {880u, 881u, 882u}) EXPECT_EQ(tree(id)->ActiveState()->StateId(), "blooming") << id;
  EXPECT_EQ(Count("coin"), 5060);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A full house on entry waits for the next change of the birds, and then pays once.
TEST_F(WorldItemsTest, AParrotHouseMovesOnOnceAfterItsLastParrotComesOut) {
  StartAt(3, "");
  for (const char* parrot : {"parrot_green", "parrot_yellow", "parrot_red"}) SetCount(parrot, 1);
  const auto house = CreateItem("parrot_house", {30, 30});
  for (const char* parrot : {"Green", "Yellow", "Red"})
    EXPECT_TRUE(LiveViewOf(*house)->GameObject()->Find(parrot)->IsActiveSelf()) << parrot;
  EXPECT_EQ(house->ActiveState()->StateId(), "waiting");

  SetCount("parrot_red", 2);
  RunFor(1s);
  EXPECT_EQ(Item("parrot_house")->ActiveState()->StateId(), "full");
  EXPECT_EQ(Count("coin"), 5050);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// Trees that come one after another, as behind a region, share the birds as trees that load together do.
TEST_F(ColibriTreeTest, TreesThatComeOneAfterAnotherShareTheBirds) {
  StartAt(3, "");
  SetCount("colibri_red", 2);
  const auto first = CreateItem("colibri_tree", {30, 30});
  EXPECT_EQ(SkinOf(first), "red");
  const auto second = CreateItem("colibri_tree", {33, 30});
  EXPECT_EQ(SkinOf(first), "red");
  EXPECT_EQ(SkinOf(second), "red");
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A tree that bloomed already draws the trees of its kind still waiting after it when the town has loaded again.
TEST_F(ColibriTreeTest, TreesStillWaitingFollowOneThatHasBloomedOnLoad) {
  StartAt(3, R"({ "Uid": "colibri_tree", "ItemId": 880, "Column": 30, "Row": 30, "State": "waiting" },
               { "Uid": "colibri_tree", "ItemId": 881, "Column": 33, "Row": 30, "State": "blooming" },
               { "Uid": "colibri_tree", "ItemId": 882, "Column": 36, "Row": 30, "State": "waiting" })");
  Message::Location::Event::LoadComplete::Publish("town");
  RunFor(1s);
  for (const uint32_t id : {880u, 881u, 882u})
    EXPECT_EQ(Items()->GetLocationItem(id)->ActiveState()->StateId(), "blooming") << id;
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// Short of what he asks, the traveller's button takes no tap and he keeps waiting with his bubble; given it, he pays
// once and leaves the map after his walk off.
TEST_F(WorldItemsTest, ATravellerPaysOnlyForWhatHeIsGivenAndThenGoes) {
  StartAt(3, R"({ "Uid": "traveller", "ItemId": 870, "Column": 30, "Row": 30, "State": "waiting" })");
  SetCount("bread", 2);
  SetCount("wheat", 6);
  RunFor(2s);
  for (const bool enough : {false, true}) {
    if (enough) SetCount("bread", 3);
    Click(Item("traveller"));
    RunFor(1s);
    Player::Tap("SpendConsumablePopupModel/Body/ButtonRow/Confirm");
    RunFor(2s);
    EXPECT_EQ(Count("coin"), enough ? 5080 : 5000) << enough;
    EXPECT_EQ(Count("bread"), enough ? 0 : 2) << enough;
    if (!enough) {
      Player::Tap("SpendConsumablePopupModel/Close");
      RunFor(1s);
      Player::Expect("FeedAnimalBubbleModel");
      EXPECT_EQ(Item("traveller")->ActiveState()->StateId(), "waiting");
    }
  }
  Player::ExpectNo("FeedAnimalBubbleModel");
  EXPECT_TRUE(Items()->TryGetLocationItems("traveller").empty());
  EXPECT_EQ(Count("coin"), 5080);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The cairn pays only once its opening has run: a town left before that finds it closed and opening again.
TEST_F(WorldItemsTest, ACairnLeftBeforeItHasOpenedOpensAgainAndPaysOnce) {
  StartAt(3, R"({ "Uid": "cairn", "ItemId": 890, "Column": 30, "Row": 30, "State": "closed" })");
  RunFor(500ms);
  EXPECT_EQ(Count("coin"), 5000);
  SaveAndRestart();
  EXPECT_EQ(Item("cairn")->ActiveState()->StateId(), "closed");
  RunFor(2s);
  EXPECT_EQ(Item("cairn")->ActiveState()->StateId(), "opened");
  EXPECT_EQ(Count("coin"), 5050);
  EXPECT_EQ(Count("chest_key"), 1);
}

}  // namespace
}  // namespace Tidewell
