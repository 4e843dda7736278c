#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "game/battle_pass/hud/battle_pass_notification_popup.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/factories/bubble/contract_tooltip.h"
#include "game/economy/factories/bubble/factory_bubble_slot.h"
#include "game/economy/factories/factory_state.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/contract.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

// The town's bakery, with two slots. Bread takes three wheat and a minute.
class FactoryTest : public ItemsTest {
protected:
  void SetUp() override {
    ItemsTest::SetUp();
    StartPastTheLesson();
    SetCount("wheat", 20);
    SetCount("diamond", 100);
  }

  static Ref<FactoryState> Bakery() { return As<FactoryState>(Item("bakery")->ActiveState()); }
  Ref<Contract> Queued(size_t place) { return Await(Bakery()->GetContractInfos()).at(place).Record; }
  void Bake() { Await(Bakery()->TryStartContractCommand("bread")); }
};

// A factory bubble's template that lacks the parts its slots work with is told as it is built.
TEST_F(FactoryTest, BubbleTemplatesWithoutTheirPartsAreTold) {
  AddAsset("HalfReady.json", R"({ "size": [10, 10], "components": [{ "$type": "FactoryReadyBubble", "_slots": [
      { "Background": "@" }] }] })");
  Assets::Load<SceneObject>("HalfReady")->Instantiate();
  EXPECT_EQ(TakeErrors("FactoryReadyBubble: Found null place holder component!"), 1);
  Assets::Load<SceneObject>("FactoryReadyBubbleModel")->Instantiate();
  EXPECT_EQ(TakeErrors("FactoryReadyBubble: Found null place holder component!"), 0);

  AddAsset("Undraggable.json",
           R"({ "size": [10, 10], "components": [{ "$type": "FactoryAvailableContractBubbleSlot" }] })");
  Assets::Load<SceneObject>("Undraggable")->Instantiate();
  EXPECT_EQ(TakeErrors("Not found tool holder component"), 1);
}

// A queue slot told to show a state that it has no look for says so in the log.
TEST_F(FactoryTest, AQueueSlotInAStateItDoesNotKnowSaysSo) {
  Bake();
  Player::Tap("item:bakery");
  Player::Expect("FactoryBubbleModel/Queue/Slots/QueueSlot");
  const auto slot = Scene::FindFirst<FactoryBubbleSlot>();
  ASSERT_TRUE(slot);
  slot->Model()->State = static_cast<FactoryBubbleSlotState>(7);
  slot->Model()->UpdateModel();
  RunFor(100ms);
  EXPECT_EQ(TakeErrors("FactoryBubbleSlot: Not found state handler: 7"), 1);
}

TEST_F(FactoryTest, ProductsRunOneAfterAnotherAndAFullQueueTakesNothing) {
  Bake();
  Bake();
  EXPECT_FALSE(LookFor("\"The queue is full\"").IsVisible);
  Bake();
  RunFor(200ms);
  EXPECT_TRUE(LookFor("\"The queue is full\"").IsVisible) << DescribeScreen();
  EXPECT_EQ(Count("wheat"), 14);
  EXPECT_EQ(Queued(1)->Timestamp() - Queued(0)->Timestamp(), 60s);
  EXPECT_TRUE(Queued(1)->IsWaiting());

  SaveAndRestart(70s);
  RunFor(1s);
  EXPECT_TRUE(Queued(0)->IsCompleted());
  EXPECT_TRUE(Queued(1)->IsProcessing());
}

// A loaf that bakes behind a finished one that waits to be collected shows its time, not that it waits.
TEST_F(FactoryTest, TheSecondProductShowsItsTimeWhileTheFirstWaitsToBeCollected) {
  Bake();
  Bake();
  Player::Tap("item:bakery");
  Player::Expect("\"Waiting\"");
  RunFor(61s);
  ASSERT_TRUE(Queued(0)->IsCompleted());
  ASSERT_TRUE(Queued(1)->IsProcessing());
  Player::Expect("\"Ready\"");
  Player::ExpectNo("\"Waiting\"");
  // With its speed-up, whose count of boosters held reads as a stock, not as a price.
  Player::Expect("FactoryBubbleModel/Queue/Slots/QueueSlot/SpeedUpBooster");
  Player::Expect(Format("\"x{}\"", Count("booster_speedup")));
}

TEST_F(FactoryTest, StartsInOneMomentNeverPayForMoreThanTheyQueue) {
  Bake();
  for (int tap = 0; tap < 3; ++tap) Bakery()->TryStartContractCommand("bread").Forget();
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 14);
  EXPECT_EQ(Queued(1)->Id, "bread");
}

TEST_F(FactoryTest, AProductIsCollectedOnceAndStaysWhileThereIsNoRoom) {
  Bake();
  RunFor(62s);
  const int ready = Queued(0)->Uid();
  for (int tap = 0; tap < 3; ++tap) Bakery()->CollectContractCommand(ready, false).Forget();
  RunFor(3s);
  EXPECT_EQ(Count("bread"), 1);

  const int fillsTheBarn = Count("barn_capacity");
  SetCount("bread", fillsTheBarn);
  Bake();
  RunFor(62s);
  Bakery()->CollectContractCommand(Queued(0)->Uid(), false).Forget();
  RunFor(3s);
  EXPECT_EQ(Count("bread"), fillsTheBarn);
  EXPECT_TRUE(Queued(0)->IsCompleted());
}

TEST_F(FactoryTest, ASpeedUpIsPaidOnceAndMovesTheQueueUp) {
  Bake();
  Bake();
  const auto first = Queued(0);
  const int boosters = Count("booster_speedup");
  for (int tap = 0; tap < 3; ++tap) Bakery()->SpeedUpContractCommand(first->Uid(), true).Forget();
  RunFor(3s);

  EXPECT_EQ(Count("bread"), 1);
  EXPECT_EQ(Count("booster_speedup"), boosters - 1);
  EXPECT_EQ(Count("diamond"), 100);
  EXPECT_TRUE(Queued(0)->IsProcessing());
  EXPECT_LT(Queued(0)->Timestamp(), first->Timestamp() + 2s);
}

// The bread may be done while the player is in the bank for the speed-up's diamonds: then nothing is left to pay for.
TEST_F(FactoryTest, AProductDoneWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  SetCount("diamond", 0);
  Bake();
  const Task<> speedUp = Bakery()->SpeedUpContractCommand(Queued(0)->Uid(), false);
  Player::Reach("OfferBankPopupModel");
  RunFor(62s);
  ASSERT_TRUE(Queued(0)->IsCompleted());
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 0);
  ASSERT_TRUE(speedUp.IsDone());
  Await(Bakery()->CollectContractCommand(Queued(0)->Uid(), false));
  EXPECT_EQ(Count("bread"), 1);
}

// What listens to the take sees a speed-up's product before it is counted, and a tapped one after.
TEST_F(FactoryTest, ASpeedUpAnnouncesTheTakeBeforeItsRewardsAndATapAfterThem) {
  std::vector<int> breadAtTaken;
  const Subscription listening = Message::Contract::ProductionEvent::Subscribe([&](const auto& event) {
    if (event.EventType == ProductionEventType::Taken) breadAtTaken.push_back(Count("bread"));
  });
  Bake();
  Await(Bakery()->SpeedUpContractCommand(Queued(0)->Uid(), false));
  Bake();
  RunFor(62s);
  Await(Bakery()->CollectContractCommand(Queued(0)->Uid(), false));
  EXPECT_EQ(breadAtTaken, (std::vector<int>{0, 2}));
}

TEST_F(FactoryTest, SlotsAreBoughtAtRisingPricesUpToTheLast) {
  SetCount("booster_free_slot", 1);
  Await(Bakery()->BuySlotWithBooster());
  for (int purchase = 0; purchase < 5; ++purchase) Await(Bakery()->BuySlotCommand());
  EXPECT_EQ(Count("booster_free_slot"), 0);
  EXPECT_EQ(Count("diamond"), 100 - 9 - 12 - 15);

  SaveAndRestart();
  EXPECT_EQ(Item("bakery")->Model()->Contracts().size(), 6u);
}

// The last free slot, asked for again while its first start waits for the player to settle a shortage.
TEST_F(FactoryTest, AStartRepeatedWhileTheFirstIsBeingPaidForIsIgnored) {
  SetCount("wheat", 100);
  const size_t slots = Item("bakery")->Model()->Contracts().size();
  ASSERT_GE(slots, 2u);
  Bake();
  const int price = 100 - Count("wheat");
  for (size_t loaf = 2; loaf < slots; ++loaf) Bake();

  SetCount("wheat", 0);
  const Task<> first = Bakery()->TryStartContractCommand("bread");
  Player::Expect("Confirm");
  SetCount("wheat", 100);
  EXPECT_TRUE(Bakery()->TryStartContractCommand("bread").IsDone());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  Await(first);

  EXPECT_EQ(Count("wheat"), 100 - price);
  for (size_t place = 0; place < slots; ++place) EXPECT_EQ(Queued(place)->Id, "bread");
}

// The wheat bought for the loaf is kept; the loaf's price is not taken.
TEST_F(FactoryTest, ABakeryStoredWhileItsLoafIsBeingPaidForCostsNothing) {
  SetCount("wheat", 0);
  const Task<> start = Bakery()->TryStartContractCommand("bread");
  Player::Expect("Confirm");
  Await(RemoveLocationItemCommand{Town(), {Item("bakery")}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");

  EXPECT_THROW(Await(start), CancelledError);
  EXPECT_EQ(Count("wheat"), 3);
}

// The diamonds bought for a slot are kept; the slot's price is not taken once the bakery is gone.
TEST_F(FactoryTest, ABakeryStoredWhileItsSlotIsBeingPaidForCostsNothing) {
  SetCount("diamond", 0);
  const Task<> purchase = Bakery()->BuySlotCommand();
  Player::Reach("OfferBankPopupModel");
  Await(RemoveLocationItemCommand{Town(), {Item("bakery")}}.Execute());
  EXPECT_EQ(BuyFirstDiamondPack(), 0);

  EXPECT_GT(Count("diamond"), 0);
  EXPECT_THROW(Await(purchase), CancelledError);
}

// The products stand level with the factory's top, in a window of any size.
TEST_F(FactoryTest, TheStripOfProductsStaysAtTheTopOfTheFactoryWhenTheWindowChangesSize) {
  Player::Tap("item:bakery");
  RunFor(1s);
  const auto strip = Scene::Find("FactoryBubbleModel/Strip");
  ASSERT_TRUE(strip);
  const auto top = Bakery()->View()->GetPivot(PivotType::Top);
  const auto heightAboveTop = [&] {
    return LocalToScreenPoint(*strip, {}).Y - CameraUtility::WorldCamera()->WorldToScreenPoint(top->WorldPosition()).Y;
  };
  EXPECT_NEAR(heightAboveTop(), 0, 0.5f);
  for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1920, 1080}}) {
    Screen::SetSize(size);
    Step();
    EXPECT_NEAR(heightAboveTop(), 0, 0.5f) << size.X << "x" << size.Y;
  }
}

// The recipe shows before the tap that spends it: under a resting mouse, as under a held finger.
TEST_F(FactoryTest, AProductsRecipeShowsWhileTheMouseRestsOnIt) {
  Player::Tap("item:bakery");
  RunFor(1s);
  Player::ExpectNo("\"Bread\"");
  Input::FeedPointerMove(0, Player::Reach("bread"));
  RunFor(500ms);
  Player::Expect("\"Bread\"");
  Input::FeedPointerMove(0, {20, 360});
  RunFor(500ms);
  Player::ExpectNo("\"Bread\"");
}

// The tap that starts a product closes its recipe, whose stock of wheat the start has just spent.
TEST_F(FactoryTest, TheTapThatStartsAProductClosesItsRecipe) {
  Player::Tap("item:bakery");
  RunFor(1s);
  Input::FeedPointerMove(0, Player::Reach("bread"));
  RunFor(500ms);
  Player::Expect("\"Bread\"");
  Player::Tap("bread");
  RunFor(500ms);
  EXPECT_EQ(Count("wheat"), 17);
  Player::ExpectNo("\"Bread\"");
}

// A recipe names what one run gives, what is left of a limit, and the stock, also of a good kept in no storage
// that has a picture.
TEST_F(FactoryTest, ARecipeShowsItsAmountItsLimitAndTheStockOfAGoodWithoutAStoragePicture) {
  const auto tooltip = New<ContractTooltipModel>();
  tooltip->TitleKey = "bread";
  tooltip->TitleAmount = 3;
  tooltip->Duration = "1m";
  tooltip->ConsumableInStorage = [] { return 47; };
  tooltip->Config = Await(LoadContractConfigCommand<ContractConfig>("bread").Execute());
  tooltip->CompletedCount = [] { return 1; };
  tooltip->MaxCompletedCount = 3;
  ShowElementCommand(tooltip, false).Execute().Forget();
  RunFor(500ms);
  Player::Expect("\"x3\"");
  Player::Expect("\"2/3\"");
  Player::Expect("\"47\"");
}

// A bakery that hands over each product as it is ready.
class AutoCollectingFactoryTest : public FactoryTest {
protected:
  void SetUp() override {
    SetContent("test/LocationItems/auto_bakery.json", R"({ "$type": "FactoryLocationItemConfig",
      "_startStateId": "idle", "_visualSettings": { "_dimensions": [3, 3] },
      "_stateConfigs": [{ "$type": "FactoryStateConfig", "_stateId": "idle", "_viewReference": "Views/bakery",
        "_contractConfigReferences": ["Contracts/bread"], "_autoCollectWhenReady": true }] })");
    FactoryTest::SetUp();
    SetCount("wheat", 100);
  }

  // What a speed-up of a fresh loaf gives.
  int SpeedUpYield(const Ref<FactoryState>& factory) {
    const int before = Count("bread");
    Await(factory->TryStartContractCommand("bread"));
    const int record = Await(factory->GetContractInfos()).at(0).Record->Uid();
    Await(factory->SpeedUpContractCommand(record, false));
    RunFor(1s);
    return Count("bread") - before;
  }
};

TEST_F(AutoCollectingFactoryTest, ASpeedUpOfAFactoryThatCollectsByItselfGivesTheProductOnce) {
  const int usual = SpeedUpYield(Bakery());
  const auto automatic = As<FactoryState>(CreateItem("auto_bakery", {32, 32})->ActiveState());
  EXPECT_GT(usual, 0);
  EXPECT_EQ(SpeedUpYield(automatic), usual);
  EXPECT_TRUE(Await(automatic->GetContractInfos()).at(0).Record->IsEmpty());
}

}  // namespace Tidewell

namespace Tidewell {
namespace {

// A season task's step that slides in over the counters while the bakery's bubble is open leaves the bubble open, and
// the back key closes the bubble rather than going to the notice, which leaves by itself.
TEST_F(FactoryTest, APassingNoticeLeavesTheOpenBubbleAndTheBackKeyToThePlayer) {
  Player::Tap("item:bakery");
  Player::Expect("FactoryBubbleModel");
  ShowElementCommand(New<BattlePassNotificationPopupModel>(), false).Execute().Forget();
  Player::Expect("BattlePassNotification");
  Player::Expect("FactoryBubbleModel");
  Player::Back();
  RunFor(500ms);
  Player::ExpectNo("FactoryBubbleModel");
  Player::Expect("BattlePassNotification");
}

}  // namespace
}  // namespace Tidewell
