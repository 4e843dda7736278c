/*
 * Plays the fields through the interface as a player would, with taps and drags on screen points,
 * and checks the outcome in the item counts, the contracts and the crop's animation. Most tests
 * call StartGame, sow wheat through the seed bubble, let game time run and then harvest, speed up
 * or interrupt the growth. Some skip the bubble and drive the field's view directly, to fix the
 * time left and the looks. Yields, seed prices and growing times are mostly read from the loaded
 * configs, so the expectations follow the content.
 */
#include "base/text/format.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/time.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/world/collider.h"
#include "game/economy/fields/crop_consumable_config.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/fields/field_view.h"
#include "game/economy/tools/spend_tool_command.h"
#include "game/economy/tools/tool.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_extensions.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/contract_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/profile/state/state_messages.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

class FieldTest : public ItemsTest {
protected:
  // A farm past the first lesson, which holds the fields back while it runs.
  void StartGame() {
    // Each test calls this itself, as SetUp does not, so a test can register content of its own
    // before the farm starts, as the one with the plot does.
    StartWithState(
        R"({ "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat"], "lastClosed": "harvest_wheat" } })");
  }

  // As a point: "item:field#2" would name another field whenever a bubble covers the first.
  static std::string Field(int number) {
    // The point is worked out anew at each call, so it stays right after the camera moves or
    // zooms. World positions count Y from the bottom and the player's points from the top, hence
    // the flip: on a screen 720 high, Y 500 becomes 220.
    const Vector3 soil = FieldItem(number)->ActiveState()->View()->GetPivot(PivotType::Bottom)->WorldPosition();
    const Vector2 point = CameraUtility::GetScreenPositionInUi(CameraUtility::GetWorldPositionFromWorldToUi(soil));
    return Format("{:.0f},{:.0f}", point.X, static_cast<float>(Screen::Size().Y) - point.Y);
  }

  // Fields are numbered from 1 in the order the item list gives them, and at() throws for a number
  // beyond the list. Removing a field shifts the numbers of those behind it.
  static Ref<ILocationItem> FieldItem(int number) { return Items()->TryGetLocationItems("field").at(number - 1); }
  static Ref<Contract> ContractOf(int number) { return FieldItem(number)->Model()->Contracts().at(0); }

  static Ref<SkeletonAnimation> CropOn(int number) {
    // The crop's object is switched off once its harvest has played, so a search of active objects
    // alone would find nothing to check then.
    return FieldItem(number)->ActiveState()->View()->GameObject()->GetComponentInChildren<SkeletonAnimation>(
        Inactive::Include);
  }

  Ref<ItemConsumableConfig> Consumable(const std::string& uid) {
    return Await(LoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute());
  }

  static Ref<ContractConfig> Wheat() { return Assets::Load<ContractConfig>("Contracts/wheat"); }
  static int WheatYield() { return Wheat()->GetMainReward()->Count(); }
  static int SeedPrice() { return Assets::Load<CropConsumableConfig>("Consumables/wheat")->CropPrice(); }
  // The extra second carries the clock past the end of the growth, so that a check does not fall
  // on its very edge.
  static TimeSpan Ripening() { return Wheat()->Duration() + 1s; }

  // A newcomer's bubble offers these, and after them the next crop to come.
  int CropsAtLevelOne() {
    const auto field =
        Assets::Load<BaseLocationItemConfig>("LocationItems/field")->GetStateConfigs<FieldStateConfig>().at(0);
    const auto contracts = Await(ContractUtility::LoadConfigs(field->ContractConfigReferences()));
    // Counts the crops whose main product is open at level 1. With wheat and corn open this gives
    // 2, so Seed#3 is the locked crop on offer and Seed#4 must not exist.
    return static_cast<int>(std::ranges::count_if(contracts, [](const Ref<ContractConfig>& contract) {
      return contract->GetMainReward()->GetItemConsumableConfig()->Level() <= 1;
    }));
  }

  // Wheat, on the first fields.
  void Sow(int fields) {
    // The seeds are offered only while a bubble is open, so field 1 must be empty here. Sow(2)
    // then drags from Seed#1 over fields 1 and 2. The second that runs afterwards already counts
    // towards the growth.
    Player::Tap(Field(1));
    std::vector<std::string> path{"Seed#1"};
    for (int number = 1; number <= fields; ++number) path.push_back(Field(number));
    Player::Drag(path);
    RunFor(1s);
  }
};

TEST_F(FieldTest, ADragWorksEachFieldOnceAndOnlyThoseThatAreReady) {
  StartGame();
  const int coins = Count("coin");
  Player::Tap(Field(1));
  // The path crosses both fields twice, yet only two seeds are paid for: a field sown on the first
  // pass is passed over on the second.
  Player::Drag({"Seed#1", Field(1), Field(2), Field(1), Field(2)});
  EXPECT_EQ(Count("coin"), coins - 2 * SeedPrice());

  RunFor(Ripening());
  Player::Tap(Field(3));
  // Field 2 holds ripe wheat and takes no seed. Only field 3 is sown, with corn that costs as much
  // as two wheat seeds, which brings the total to four seed prices.
  Player::Drag({"Seed#2", Field(3), Field(2)});
  EXPECT_EQ(Count("coin"), coins - 4 * SeedPrice());

  Player::Tap(Field(1));
  // Field 3 is still growing, so the sickle cuts two fields and leaves the third as it is.
  Player::Drag({"SickleBubble/Slot", Field(1), Field(2), Field(3)});
  EXPECT_EQ(Count("wheat"), 2 * WheatYield());
  EXPECT_TRUE(ContractOf(3)->IsProcessing());
  RunFor(1s);
  EXPECT_FALSE(Scene::FindFirst<Tool>());
}

// Zoomed out, the seed bubble stands over other fields: a seed that has left its slot sows them, dragged straight onto
// one across the bubble as well as from outside it.
TEST_F(FieldTest, ASeedDraggedOverItsOwnBubbleSowsTheFieldUnderIt) {
  StartGame();
  // Undoes the flip made by Field, because the raycast wants Y counted from the bottom.
  const auto screenPoint = [](const std::string& point) {
    const auto comma = point.find(',');
    return Vector2{std::stof(point.substr(0, comma)),
                   static_cast<float>(Screen::Size().Y) - std::stof(point.substr(comma + 1))};
  };
  std::optional<int> covered;
  // Tries the starting zoom first, then zooms out three notches at a time until some field's point
  // lies under another field's bubble. Once one is found all three loops end at once, which leaves
  // that bubble open for the drag below.
  for (int notches = 0; notches <= 12 && !covered; notches += 3) {
    if (notches > 0) Player::Wheel("640,400", -3);
    RunFor(500ms);
    for (int number = 1; number <= 6 && !covered; ++number) {
      Player::Tap(Field(number));
      RunFor(500ms);
      for (int other = 1; other <= 6 && !covered; ++other)
        if (other != number && !RaycastUtility::RaycastUi<IUiInteractableInternal>(screenPoint(Field(other))).empty())
          covered = other;
    }
  }
  ASSERT_TRUE(covered) << "no field under a bubble";
  Player::Drag({"Seed#1", Field(*covered)});
  RunFor(1s);
  EXPECT_TRUE(ContractOf(*covered)->IsProcessing());
}

TEST_F(FieldTest, TapsWorkFieldsInSeriesAndANewCropOutlastsTheLastHarvestsAnimation) {
  StartGame();
  Sow(2);
  RunFor(Ripening());
  Player::Tap(Field(1));
  Player::Tap("SickleBubble/Slot");
  // No field is tapped between the presses: after the first cut the sickle is offered for the next
  // ripe field, and after the last one the seeds are offered again.
  RunFor(500ms);
  Player::Tap("SickleBubble/Slot");
  EXPECT_EQ(Count("wheat"), 2 * WheatYield());
  Player::Tap("Seed#1");
  EXPECT_TRUE(ContractOf(1)->IsProcessing());

  const auto view = As<FieldView>(FieldItem(1)->ActiveState()->View());
  // The new crop is set up while the harvest of the old one still plays. Four seconds outlast that
  // animation, whose end must not hide the crop that has taken its place.
  view->CollectCropAnimation();
  view->SetupCropProgressAnimation(10s, [] { return 5s; }, {{"wheat3"}});
  RunFor(4s);
  EXPECT_TRUE(CropOn(1)->Owner()->IsActiveSelf());
  EXPECT_EQ(CropOn(1)->GetSkeleton()->Skin(), "wheat3");
}

TEST_F(FieldTest, StagesFollowTheTimeLeftWithHalvesGoingToEven) {
  StartGame();
  const auto view = As<FieldView>(FieldItem(1)->ActiveState()->View());
  // The view keeps the callback and calls it at later updates, so the callback shares ownership of
  // the time instead of pointing at a local that ends with the test.
  const auto left = std::make_shared<TimeSpan>(100s);
  view->SetupCropProgressAnimation(100s, [left] { return *left; }, {{"sprout"}, {"corn1"}, {"corn2"}, {"corn3"}});
  // The last look is kept for the ripe crop, which leaves three for the growth. The share of time
  // gone, times two, gives 0.5, 1, 1.5 and 2, and rounding halves to even makes these 0, 1, 2 and
  // 2. Rounding halves up would show corn1 at 75 seconds already.
  for (const auto& [time, skin] : {std::pair{75s, "sprout"}, {50s, "corn1"}, {25s, "corn2"}, {0s, "corn2"}}) {
    *left = time;
    view->OnUpdate();
    EXPECT_EQ(CropOn(1)->GetSkeleton()->Skin(), skin) << time.count();
  }
}

TEST_F(FieldTest, EachLookTakesTheColliderOfItsSizeAndATapWigglesOnlyAShownCrop) {
  StartGame();
  const auto view = As<FieldView>(FieldItem(1)->ActiveState()->View());
  const auto enabled = [&] {
    // Joins the names of all enabled colliders, so a result of "Small" also proves that the other
    // two are off.
    std::string on;
    for (const char* size : {"Small", "Medium", "Big"})
      if (view->GameObject()->Find(size)->GetComponent<Collider2D>()->IsEnabled()) on += size;
    return on;
  };
  EXPECT_EQ(enabled(), "");
  const auto left = std::make_shared<TimeSpan>(100s);
  using enum CropColliderSize;
  // Growth ends on the look before the last, so with no time left wheat1 and its big collider
  // show. Only the completed crop takes wheat3 and the medium one.
  const std::vector<CropSkin> skins{{"sprout", Small}, {"wheat1", Big}, {"wheat3", Medium}};
  view->SetupCropProgressAnimation(100s, [left] { return *left; }, skins);
  EXPECT_EQ(enabled(), "Small");
  *left = 0s;
  view->OnUpdate();
  EXPECT_EQ(std::pair(CropOn(1)->GetSkeleton()->Skin(), enabled()),
            std::pair(std::string("wheat1"), std::string("Big")));
  view->SetupCropCompleteAnimation(skins);
  EXPECT_EQ(enabled(), "Medium");

  Player::Tap(Field(1));
  EXPECT_EQ(CropOn(1)->AnimationName(), FieldView::TOUCH_ANIM);
  RunFor(600ms);
  EXPECT_EQ(CropOn(1)->AnimationName(), FieldView::PRODUCING_ANIM);
  view->CollectCropAnimation();
  EXPECT_EQ(enabled(), "");
  // A tap during the harvest must not replace its animation with the wiggle.
  Player::Tap(Field(1));
  EXPECT_EQ(CropOn(1)->AnimationName(), FieldView::COLLECT_ANIM);
  RunFor(2s);
  EXPECT_FALSE(CropOn(1)->Owner()->IsActiveSelf());
}

TEST_F(FieldTest, AGrowingCropChangesItsLookAsItsTimerRunsDown) {
  StartGame();
  Sow(1);
  EXPECT_EQ(CropOn(1)->GetSkeleton()->Skin(), "sprout");
  // With the second that Sow lets pass, the looks are checked about 15, 25 and 31 seconds after
  // sowing.
  RunFor(14s);
  EXPECT_EQ(CropOn(1)->GetSkeleton()->Skin(), "wheat1");
  RunFor(10s);
  EXPECT_EQ(CropOn(1)->GetSkeleton()->Skin(), "wheat2");
  RunFor(6s);
  EXPECT_EQ(CropOn(1)->GetSkeleton()->Skin(), "wheat3");
}

TEST_F(FieldTest, EachSeedThatCanBeSownShowsWhatSowingItCosts) {
  StartGame();
  Player::Tap(Field(1));
  RunFor(500ms);
  const auto& slots = Scene::Find("FieldBubbleModel/Viewport/Crops")->Children();
  ASSERT_EQ(slots.size(), 3u);
  for (const auto& [index, crop] : {std::pair{0, "wheat"}, {1, "corn"}}) {
    const int price = Assets::Load<CropConsumableConfig>(Format("Consumables/{}", crop))->CropPrice();
    const auto tag = slots.at(index)->Find("Price");
    EXPECT_TRUE(tag->IsActiveSelf()) << crop;
    EXPECT_EQ(tag->Find("Amount")->GetComponent<TextTarget>()->Label()->Text(), std::to_string(price)) << crop;
  }
  EXPECT_FALSE(slots.at(2)->Find("Price")->IsActiveSelf()) << "The carrot is locked";
}

TEST_F(FieldTest, OnlyTheNextLockedCropIsOfferedAndItCannotBePlanted) {
  StartGame();
  const std::string locked = Format("Seed#{}", CropsAtLevelOne() + 1);
  Player::Tap(Field(1));
  Player::Tap(locked);
  Player::Expect("\"Level 2\"");
  Player::ExpectNo(Format("Seed#{}", CropsAtLevelOne() + 2));
  // Both fields are checked: the one whose bubble is open and the one that the locked seed is
  // dragged over.
  Player::Drag({locked, Field(2)});
  EXPECT_TRUE(ContractOf(1)->IsEmpty() && ContractOf(2)->IsEmpty());
}

TEST_F(FieldTest, ASpeedUpTakesABoosterOrDiamondsAtTheSecondPress) {
  StartGame();
  SetCount("booster_speedup", 1);
  const int diamonds = Count("diamond");
  // One field for the booster and three for the diamonds, as each payment finishes one crop.
  Sow(4);
  Player::Tap(Field(1));
  Player::Tap("Booster");
  RunFor(500ms);
  EXPECT_EQ(Count("booster_speedup"), 1);
  Player::Tap("Booster");
  RunFor(500ms);
  EXPECT_EQ(Count("booster_speedup"), 0);
  EXPECT_TRUE(ContractOf(1)->IsCompleted());

  // Each speed-up opens the next field. The first check of a kind of payment only notes it, the second the crop.
  for (int paid = 0; paid < 2; ++paid) {
    Player::Tap("SpeedUp");
    EXPECT_EQ(Count("diamond"), diamonds - paid);
    Player::Tap("SpeedUp");
    RunFor(500ms);
  }
  // The third quick payment in diamonds needs no second press. The presses go two, two and one,
  // for one diamond each.
  Player::Tap("SpeedUp");
  EXPECT_EQ(Count("diamond"), diamonds - 3);
}

// The bubble may be shown again while its speed-up waits for the bank; a press of that one does nothing.
TEST_F(FieldTest, ASecondSpeedUpWhileTheFirstPaysIsIgnored) {
  StartGame();
  Sow(2);
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  Player::Tap(Field(1));
  Player::Expect("SpeedUpTimeBubbleModel");
  // The open bubble belongs to field 1, so only its crop may finish; field 2 shows whether the
  // ignored press reached the next crop.
  ExpectASecondSpeedUpIgnored();
  EXPECT_TRUE(ContractOf(1)->IsCompleted());
  EXPECT_TRUE(ContractOf(2)->IsProcessing());
}

// Boosters count as a kind of payment of their own: the third quick speed-up of one crop takes a single press.
TEST_F(FieldTest, AQuickRepeatOfABoosterSpeedUpTakesOnePress) {
  StartGame();
  SetCount("booster_speedup", 3);
  Sow(3);
  Player::Tap(Field(1));
  for (int used = 0; used < 2; ++used) {
    Player::Tap("Booster");
    RunFor(500ms);
    // The first press of each pair spends nothing. After two pairs one booster is left, and the
    // single press below takes it.
    EXPECT_EQ(Count("booster_speedup"), 3 - used);
    Player::Tap("Booster");
    RunFor(500ms);
  }
  Player::Tap("Booster");
  RunFor(500ms);
  EXPECT_EQ(Count("booster_speedup"), 0);
  EXPECT_TRUE(ContractOf(3)->IsCompleted());
}

// A quick repeat is one that comes less than five seconds after the last speed-up, counted to the fraction of a
// second wherever in its second the last one came.
TEST_F(FieldTest, ASpeedUpRepeatedWithinFiveSecondsTakesOnePress) {
  StartGame();
  SetCount("booster_speedup", 0);
  for (const auto [intoSecond, wait, confirmed] : {std::tuple{0ms, 4900ms, true},
                                                   {500ms, 4900ms, true},
                                                   {900ms, 4900ms, true},
                                                   {0ms, 5000ms, false},
                                                   {500ms, 5000ms, false}}) {
    // Moves the clock to a chosen place within a second: at 12.3 seconds, with 500 ms asked for,
    // it runs 1.2 seconds and stops at 13.5.
    RunFor(1000ms - Time::RealTime() % 1000ms + intoSecond);
    // A new memory for each case, so that no earlier confirmation carries over.
    SpeedUpMemory memory;
    Await(memory.IsConfirmed("booster_speedup", "wheat"));  // The first check learns how the player pays.
    Await(memory.IsConfirmed("booster_speedup", "wheat"));  // And this one the product.
    memory.RememberSpeedUp();
    // Exactly five seconds is already too late. From 13.9 a wait of 4.9 seconds ends at 18.8;
    // counted in whole seconds that would look like five and be refused.
    RunFor(wait);
    EXPECT_EQ(Await(memory.IsConfirmed("booster_speedup", "wheat")), confirmed) << intoSecond << " " << wait;
  }
}

// The crop may ripen while the player is in the bank for the speed-up's diamonds: then nothing is left to pay for.
TEST_F(FieldTest, ACropThatRipensWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  StartGame();
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  Sow(1);
  Player::Tap(Field(1));
  Player::Tap("SpeedUp");
  Player::Tap("SpeedUp");
  Player::Reach("OfferBankPopupModel");
  // Game time goes on behind the open bank, so the crop ripens before the diamonds arrive.
  RunFor(Ripening());
  ASSERT_TRUE(ContractOf(1)->IsCompleted());
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 0);
  EXPECT_TRUE(ContractOf(1)->IsCompleted());
}

TEST_F(FieldTest, WithoutCoinsTheOfferEndsTheDragAndClosingItPlantsNothing) {
  StartGame();
  // One coin pays for the seed on field 1 and leaves nothing for field 2, where the offer opens.
  SetCount("coin", 1);
  const int diamonds = Count("diamond");
  Player::Tap(Field(1));
  Player::Drag({"Seed#1", Field(1), Field(2), "640,700"});
  Player::Tap("Close");
  RunFor(1s);
  EXPECT_TRUE(ContractOf(1)->IsProcessing());
  EXPECT_TRUE(ContractOf(2)->IsEmpty());
  EXPECT_EQ(Count("coin"), 0);
  EXPECT_EQ(Count("diamond"), diamonds);
}

// The coins that the player buys for the seeds are kept; the seeds' price is not taken.
TEST_F(FieldTest, AFieldStoredWhileItsSeedsAreBeingPaidForCostsNothing) {
  StartGame();
  SetCount("coin", 0);
  Player::Tap(Field(1));
  Player::Tap("Seed#1");
  Player::Expect("Confirm");
  // Held from before the removal, since FieldItem(1) would not find the stored field afterwards.
  const Ref<ILocationItem> field = FieldItem(1);
  Await(RemoveLocationItemCommand{Town(), {field}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  RunFor(1s);

  // The purchase covers just the missing coins, here the whole price of one seed, and they must
  // all still be there.
  EXPECT_EQ(Count("coin"), SeedPrice());
  EXPECT_TRUE(field->Model()->Contracts().empty() || field->Model()->Contracts().at(0)->IsEmpty());
}

TEST_F(FieldTest, AFullSiloKeepsTheCropOnTheField) {
  StartGame();
  Sow(2);
  SetCount("corn", 5000);
  RunFor(Ripening());
  int refusals = 0;
  const Subscription counting = Message::State::StorageFull::Subscribe([&] { ++refusals; });
  Player::Tap(Field(1));
  Player::Drag({"SickleBubble/Slot", Field(1), Field(2)});
  // The drag crosses two ripe fields but is refused once, as the first refusal ends its work.
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(Count("wheat"), 0);
  EXPECT_TRUE(ContractOf(1)->IsCompleted());
}

TEST_F(FieldTest, TheCropThatAFullSiloRefusedIsCutOnceTheSiloIsEnlarged) {
  StartGame();
  Sow(1);
  SetCount("corn", Count("silo_capacity"));
  RunFor(Ripening());
  // The first round meets a full silo and cuts nothing, then enlarges it. The second round gets
  // the whole yield and leaves before it would look for the upgrade again.
  for (const int wheat : {0, WheatYield()}) {
    Player::Tap(Field(1));
    Player::Drag({"SickleBubble/Slot", Field(1)});
    EXPECT_EQ(Count("wheat"), wheat);
    if (wheat > 0) break;
    Player::Tap("Enlarge");
    Player::Tap("Upgrade");
    RunFor(3s);
  }
}

TEST_F(FieldTest, AFieldWithALifeTimeKeepsItsEndOverARestartAndThenLeaves) {
  SetContent("test/LocationItems/plot.json", R"({ "$type": "FieldLocationItemConfig", "_startStateId": "idle",
    "_visualSettings": { "_dimensions": [2, 2] }, "_stateConfigs": [
      { "$type": "FieldStateConfig", "_stateId": "idle", "_viewReference": "Views/field", "_lifeTime": 120,
        "_contractConfigReferences": ["Contracts/wheat"],
        "_exitPoints": [{ "_exitPointId": 1, "_action": { "$type": "SwitchStateAction", "_newStateId": "fallow" } }] },
      { "$type": "FieldStateConfig", "_stateId": "fallow", "_viewReference": "Views/field" }] })");
  StartGame();
  // The end is compared as a moment, not as time left, so a life time started afresh by the
  // restart would show up as some 30 seconds too late.
  const DateTime end = CreateItem("plot", {28, 25})->Model()->EndTime();
  SaveAndRestart(30s);
  EXPECT_LE(std::chrono::abs(Item("plot")->Model()->EndTime() - end), 1s);
  Player::Tap("item:plot");
  // Of the 120 seconds about 90 are left after the restart, shown in whole minutes. The wait below
  // allows 95 for the move to the fallow state.
  Player::Expect("\"Time left: 1m\"");
  RunUntil([] { return Item("plot")->ActiveState() && Item("plot")->ActiveState()->StateId() == "fallow"; }, 95s);
}

TEST_F(FieldTest, AMissingToolIsOfferedUntilThereIsEnoughOrThePlayerDeclines) {
  StartGame();
  SetCount("diamond", 500);
  const SpendToolCommand spend{Consumable("dynamite"), "test", "rock", 2};

  const Task<> declined = spend.Execute();
  Player::Tap("Close");
  EXPECT_THROW(Await(declined), CancelledError);
  EXPECT_EQ(Count("diamond"), 500);

  const Task<> bought = spend.Execute();
  // The first pack is not enough, so the offer stays open for the second. Each pack takes two
  // taps, the first of which only arms the purchase.
  for (const char* pack : {"Buy#1", "Buy#2"}) {
    Player::Tap(pack);
    Player::Tap(pack);
    RunFor(1s);
  }
  Await(bought);
  EXPECT_EQ(Count("dynamite"), 4);

  ToolRemainsCounter remains;
  remains.Initialize("dynamite");
  EXPECT_TRUE(remains.TryReserve(3));
  // Initializing again for the same tool does not give back what was reserved: of the 4 in stock 3
  // are taken, and the 1 left cannot cover 2.
  remains.Initialize("dynamite");
  EXPECT_FALSE(remains.TryReserve(2));
}

TEST(ContractExtensionsTest, ACounterIsStoredAsItIs) {
  const auto contract = New<Contract>();
  // The counter shares the field that otherwise holds a timestamp, so it must pass through without
  // conversion, up to the largest 32-bit value.
  for (const uint32_t counter : {0u, 7u, 4294967295u}) {
    ContractExtensions::SetTimestampAsCounter(*contract, counter);
    EXPECT_EQ(contract->TimestampLegacy, counter);
    EXPECT_EQ(ContractExtensions::GetTimestampAsCounter(*contract), counter);
  }
}

}  // namespace Tidewell
