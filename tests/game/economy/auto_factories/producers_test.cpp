/*
 * Plays items that make goods over time, such as palms, pans, paddies and decorations, through
 * growth, collection, speed-ups and restarts. StartWith begins a game with one such item and keeps
 * its uid; the helpers find the item again by that uid on every call, so they still work after a
 * SaveAndRestart. Most expected amounts and waits are read from the contract configs, so a change
 * of balance there does not break the tests. Where a payment waits for the player, the tests
 * change the world in between and then check what was charged.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/auto_factories/views/growing_factory_view.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/contract.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

class ProducersTest : public ItemsTest {
protected:
  // At a level with room for all the experience of a test, so that no popup comes between (the regatta is announced).
  void StartWith(const std::string& uid) {
    _uid = uid;
    // The speed-up test relies on these 100 diamonds: it checks that fewer are left at its end.
    StartWithState(R"({ "consumables": { "level": 15, "diamond": 100, "silo_capacity": 50, "barn_capacity": 50 },
                        "locations": { "town": { "state": "started" } },
                        "persistentData": { "regatta_announced": "true" } })");
    // The spot is looked for after the state has started, as FreeSpot asks the running town which
    // cells are taken.
    CreateItem(uid, FreeSpot());
  }

  // Two cells by two, as near to the middle of the screen as the town leaves free.
  static Vector2Int FreeSpot() {
    // Reach 0 tries the cell 24, 24 alone, reach 1 the nine cells from 23 to 25, and so on
    // outwards. The loop ends only when it finds a place, so the town must have one.
    for (int reach = 0;; ++reach)
      for (int column = 24 - reach; column <= 24 + reach; ++column)
        for (int row = 24 - reach; row <= 24 + reach; ++row)
          if (!IsTaken({column, row}) && !IsTaken({column + 1, row}) && !IsTaken({column, row + 1}) &&
              !IsTaken({column + 1, row + 1}))
            return {column, row};
  }

  static Ref<ContractConfig> Job(const std::string& uid) { return Assets::Load<ContractConfig>("Contracts/" + uid); }
  static int Yield(const std::string& uid) { return Job(uid)->GetMainReward()->Count(); }
  // Rounded to the nearest minute as in MinutesLeft, so that the two can be compared although a
  // few seconds pass in a test.
  static int64_t MinutesOf(const std::string& uid) { return std::chrono::round<Minutes>(Job(uid)->Duration()).count(); }

  Ref<ILocationItem> Producer() const { return Item(_uid); }
  // The list belongs to the item's model, so fetch it again after a restart instead of keeping the
  // reference.
  const std::vector<Ref<Contract>>& Contracts() const { return Producer()->Model()->Contracts(); }
  static int Count(const std::string& uid) { return ConsumableUtility::GetConsumableCount(uid); }

  // Taps that no hand is quick enough for.
  void Click(int times = 1) const {
    while (times-- > 0) Producer()->ActiveState()->View()->ClickEvent().Invoke();
  }

  // Reads the part's own flag, whatever its parents' are. The part must exist in the view of the
  // active state.
  bool Shows(const std::string& part) const {
    return Producer()->ActiveState()->View()->GameObject()->Find(part)->IsActiveSelf();
  }

  void SetCount(const std::string& uid, int count) {
    const auto config = Await(LoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute());
    Await(SetConsumablesCommand{.Consumables = {{config, count}}, .SourceActionName = "test"}.Execute());
  }

  std::vector<int64_t> MinutesLeft() const {
    // Read once, so that all the waits are measured from the same moment.
    const DateTime now = Session::Service::Get<ITimeService>()->CurrentTime();
    std::vector<int64_t> minutes;
    for (const auto& contract : Contracts())
      minutes.push_back(contract->IsCompleted() ? 0 : std::chrono::round<Minutes>(contract->Timestamp() - now).count());
    // Sorted by wait, as a collected slot keeps its place in the list but may now be the last to
    // ripen.
    std::ranges::sort(minutes);
    return minutes;
  }

private:
  std::string _uid;
};

TEST_F(ProducersTest, SlotsRunInLineAndACollectedOneGoesToTheBack) {
  StartWith("coconut_palm");
  const int64_t each = MinutesOf("coconut");
  ASSERT_EQ(Contracts().size(), 3u);
  // The slots share one queue: each starts when the one before it ends.
  EXPECT_EQ(MinutesLeft(), (std::vector<int64_t>{each, 2 * each, 3 * each}));

  // Two nuts are ripe by now, and the third has one minute of its time behind it.
  SaveAndRestart(Minutes(2 * each + 1));
  EXPECT_TRUE(Shows("Nut2") && !Shows("Nut3"));
  // Two taps gather the ripe nuts; the third finds none and brings up the speed-up bubble used
  // below.
  Click(3);
  EXPECT_EQ(Count("coconut"), 2 * Yield("coconut"));
  // The third nut now leads with a minute gone, and the two gathered slots line up behind it.
  EXPECT_EQ(MinutesLeft(), (std::vector<int64_t>{each - 1, 2 * each - 1, 3 * each - 1}));

  Player::Tap("SpeedUp");
  Player::Tap("SpeedUp");
  Step(2);
  EXPECT_EQ(Count("coconut"), 3 * Yield("coconut"));
  EXPECT_LT(Count("diamond"), 100);
  // Finishing the first skipped its each - 1 minutes for those behind it too: 2 * each - 1 became
  // each, and 3 * each - 1 became 2 * each. The gathered slot went to the back.
  EXPECT_EQ(MinutesLeft(), (std::vector<int64_t>{each, 2 * each, 3 * each}));
}

// The soonest nut may ripen while the player is in the bank for the speed-up's diamonds: then nothing is charged,
// and the next is not finished in its place.
TEST_F(ProducersTest, AProductDoneWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  StartWith("coconut_palm");
  const int64_t each = MinutesOf("coconut");
  // With neither diamonds nor boosters, the speed-up has to send the player to the bank.
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  Click();
  Player::Tap("SpeedUp");
  Player::Tap("SpeedUp");
  Player::Reach("OfferBankPopupModel");
  // The first nut ripens behind the open popup. The extra second is lost in the rounding of the
  // other waits.
  RunFor(Minutes(each) + 1s);
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  // Shows that the pack itself was bought, so the zero above means that nothing was charged from
  // it.
  EXPECT_GT(Count("diamond"), 0);
  EXPECT_EQ(MinutesLeft(), (std::vector<int64_t>{0, each, 2 * each}));
}

// The bubble may be shown again while its speed-up waits for the bank; a press of that one does nothing. The nut
// finished is gathered at once.
TEST_F(ProducersTest, ASecondSpeedUpWhileTheFirstPaysIsIgnored) {
  StartWith("coconut_palm");
  const int64_t each = MinutesOf("coconut");
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  Click();
  RunFor(1s);
  const auto bubble = Scene::FindFirst<SpeedUpTimeBubble>();
  ASSERT_TRUE(bubble);
  // Neither task is awaited here, so the second call comes while the first still waits for its
  // payment.
  const Task<> first = bubble->Model()->SpeedUpAction();
  const Task<> second = bubble->Model()->SpeedUpAction();
  Player::Reach("OfferBankPopupModel");
  // One price for one whole wait; had the second press counted too, more would be gone.
  EXPECT_EQ(BuyFirstDiamondPack(), Job("coconut")->TimeCostsConfig->GetCost(Minutes(each)));
  // The ignored press must end as well, rather than leave a task that waits for ever.
  EXPECT_TRUE(first.IsDone() && second.IsDone());
  EXPECT_EQ(Count("coconut"), Yield("coconut"));
  EXPECT_EQ(MinutesLeft(), (std::vector<int64_t>{each, 2 * each, 3 * each}));
}

TEST_F(ProducersTest, AProductGrowsInStagesAndStaysWhenTheStorageIsFull) {
  StartWith("salt_pan");
  EXPECT_TRUE(Shows("Small"));
  SaveAndRestart(4min + 40s);
  EXPECT_TRUE(Shows("Small"));
  // This makes five minutes in all, so the change of stage falls within these last 20 seconds.
  RunFor(20s);
  EXPECT_TRUE(Shows("Medium") && !Shows("Small"));

  // Far above the capacity of 50 that StartWith gives to silo and barn, so there is no room for
  // the harvest.
  SetCount("salt", 5000);
  SaveAndRestart(5min);
  Click();
  EXPECT_EQ(Count("salt"), 5000);
  // The refused tap must neither lose the product nor start the next one.
  EXPECT_TRUE(Shows("Big") && Contracts().at(0)->IsCompleted());
}

// A view whose template holds no growth stages says so as it loads, and shows nothing instead of failing.
TEST_F(ProducersTest, AGrowingViewWithoutStagesIsTold) {
  // The pan only lends its contract to the view that is set up by hand below.
  StartWith("salt_pan");
  AddAsset("Bare.json", R"({ "size": [10, 10], "components": [{ "$type": "FieldAutoFactorySpritesView" }] })");
  const auto view = Assets::Load<SceneObject>("Bare")->Instantiate()->GetComponent<GrowingFactoryView>();
  EXPECT_EQ(TakeErrors("FieldAutoFactorySpritesView has no preview"), 1);
  ASSERT_TRUE(view);
  // Half of the ten minutes is left, a point at which a view with stages would have one to show.
  view->SetupTimeToReady(*Contracts().at(0), 10min, ITimeService::Now() + 5min);
  EXPECT_EQ(TakeErrors("CropPreview can not be null"), 1);
}

// A renderer draws one stage for each of its colliders, from a skin or an object of each: a template that gives fewer,
// or no stage at all, is told as it loads rather than when the crop reaches the stage that it lacks.
TEST_F(ProducersTest, ARendererWithoutALookForEachStageIsToldAsItLoads) {
  StartWith("salt_pan");
  // Each Renderer begins with the type's name in quotes and goes on with its fields, as it is put
  // in right after the "$type" key below.
  const struct {
    const char* Renderer;
    const char* Told;
  } cases[] = {
      {R"("AutoFactorySpineRenderer", "_animation": "@", "_cropColliders": [{}, {}],
           "_skinNames": [{ "SkinName": "sprout" }])",
       "AutoFactorySpineRenderer has fewer skins than crop colliders"},
      {R"("AutoFactoryStaticRenderer", "_cropColliders": [{}, {}], "_stageSkins": ["@"])",
       "AutoFactoryStaticRenderer has fewer stage objects than crop colliders"},
      {R"("AutoFactoryStaticRenderer", "_cropColliders": [], "_stageSkins": [])",
       "AutoFactoryStaticRenderer has no crop collider"},
  };
  for (size_t index = 0; const auto& [renderer, told] : cases) {
    // A name of its own for each case, so that every load reads a new template.
    const std::string name = Format("Renderer{}", index++);
    AddAsset(name + ".json", Format(R"({{ "size": [10, 10], "components": [{{ "$type": "SkeletonAnimation" }},
                                        {{ "$type": {} }}] }})",
                                    renderer));
    // Loaded but never instantiated: the error has to come from the load alone.
    Assets::Load<SceneObject>(name);
    EXPECT_EQ(TakeErrors(told), 1) << renderer;
  }
}

TEST_F(ProducersTest, TapsDuringACollectAnimationPayOnce) {
  // Both items share a view and a contract and differ in the type of their state, so the same taps
  // try both ways of collecting.
  for (const auto& [uid, type] : {std::pair{"auto", R"("AutoFactoryStateConfig", "_maxSlotsCount": 1)"},
                                  {"deco", R"("DecorationAutoFactoryStateConfig", "_maxCompletedCountContract": 3)"}})
    SetContent(Format("test/LocationItems/{}.json", uid),
               Format(R"({{ "$type": "LocationItemConfig", "_startStateId": "idle", "_stateConfigs": [{{ "$type": {},
      "_stateId": "idle", "_viewReference": "Views/rice_paddy", "_contractConfigReference": "Contracts/rice" }}] }})",
                      type));
  StartWith("auto");
  CreateItem("deco", FreeSpot());
  SaveAndRestart(Job("rice")->Duration() + 1min);
  for (const char* uid : {"auto", "deco"}) {
    // The few frames after each tap keep the next one within the animation. The view is looked up
    // anew each time.
    for (int tap = 0; tap < 3; ++tap, Step(5)) Item(uid)->ActiveState()->View()->ClickEvent().Invoke();
    RunFor(5s);
    EXPECT_TRUE(Item(uid)->Model()->Contracts().at(0)->IsProcessing());
  }
  // One yield from each item; if every tap paid, it would be six.
  EXPECT_EQ(Count("rice"), 2 * Yield("rice"));
}

TEST_F(ProducersTest, APaddyBearsOnceForEachWatering) {
  StartWith("rice_paddy");
  SetCount("water", 2);
  Player::Tap("WigwamBubbleModel");
  Player::Tap("Confirm");
  EXPECT_EQ(Count("water"), 1);

  SaveAndRestart(Job("rice")->Duration() + 1min);
  // The first tap offers the sickle, which gathers the rice. The second finds the paddy bare and
  // must not harvest again.
  for (int tap = 0; tap < 2; ++tap) {
    Click();
    if (tap == 0) Player::Tap("SickleBubble/Slot");
  }
  Player::Expect("WigwamBubbleModel");
  Player::ExpectNo("SickleBubble");
  EXPECT_EQ(Count("rice"), Yield("rice"));

  // One water is still in store, but without a new watering the paddy must stay dry, however long
  // the player is away.
  SaveAndRestart(Job("rice")->Duration() + 1min);
  EXPECT_FALSE(Shows("Water"));
}

// The water bought for the paddy is kept; the watering's price is not taken once the paddy is gone.
TEST_F(ProducersTest, APaddyStoredWhileItsWateringIsBeingPaidForCostsNothing) {
  StartWith("rice_paddy");
  SetCount("water", 0);
  Player::Tap("WigwamBubbleModel");
  Player::Tap("Confirm");
  Player::Expect("Confirm");
  Await(RemoveLocationItemCommand{Town(), {Producer()}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  Player::Wait(1s);
  EXPECT_GT(Count("water"), 0);
}

TEST_F(ProducersTest, ADecorationKeepsItsRollAndIsSpentAfterItsLastReward) {
  StartWith("giant_clam");
  for (int reward = 0; reward < 5; ++reward) {
    // Read before the wait, as the tap pays this roll out. It has to come through the restart
    // unchanged.
    const Json roll = Producer()->Model()->Data()["dropObject"];
    const int wealth = Count("coin") + Count("diamond");
    SaveAndRestart(16min);
    Click();
    EXPECT_EQ(Count("coin") + Count("diamond") - wealth, roll.Get("coin", 0) + roll.Get("diamond", 0));
    // Without this, an empty roll would pass the check above with zero on both sides.
    EXPECT_GT(Count("coin") + Count("diamond"), wealth);
  }
  RunFor(1s);
  EXPECT_EQ(Producer()->ActiveState()->StateId(), "spent");
}

TEST_F(ProducersTest, AManualDecorationNeverPaysForAContractThatWasNotBought) {
  StartWith("ice_cream_cart");
  const Ref<ContractConfig> takings = Job("cart_takings");
  const int price = takings->FirstConsumable()->Count;
  SetCount("coconut", 2 * price);
  // The first tap pays and starts the work; the second comes while it runs and must not take the
  // other half.
  Click(2);
  EXPECT_EQ(Count("coconut"), price);

  const int coins = Count("coin");
  SaveAndRestart(takings->Duration() + 1min);
  Click();
  EXPECT_EQ(Count("coin"), coins + takings->GetMainReward()->Count());
  // Each absence is long enough for a whole contract, so one started without payment would show
  // here as completed.
  for (int restart = 0; restart < 2; ++restart) SaveAndRestart(takings->Duration() + 1min);
  EXPECT_TRUE(Contracts().at(0)->IsEmpty());
  Player::Tap("DecorationFactoryReadyBubbleModel");
  EXPECT_EQ(Count("coconut"), 0);
  // The count goes up with each start: the one paid by tap and the one from the bubble.
  EXPECT_EQ(Producer()->Model()->ContractStates().at(0)->Count, 2);
}

TEST_F(ProducersTest, ADecorationStoredWhileItsStartIsBeingPaidForCostsNothing) {
  StartWith("ice_cream_cart");
  SetCount("coconut", 0);
  Click();
  Player::Expect("Confirm");
  Await(RemoveLocationItemCommand{Town(), {Producer()}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  Player::Wait(1s);
  // The coconuts bought for the start are all still there; a charge would have left none.
  EXPECT_EQ(Count("coconut"), Job("cart_takings")->FirstConsumable()->Count);
}

// An automatic decoration may be stored between two rewards, with its one record empty.
TEST_F(ProducersTest, AnAutomaticDecorationStartsTheEmptyRecordItEntersWithUnlessItHasGivenAll) {
  SetContent("test/LocationItems/deco.json", R"({ "$type": "LocationItemConfig", "_startStateId": "idle",
    "_stateConfigs": [
      { "$type": "DecorationAutoFactoryStateConfig", "_stateId": "idle", "_viewReference": "Views/rice_paddy",
        "_contractConfigReference": "Contracts/rice", "_maxCompletedCountContract": 3,
        "_exitPoints": [{ "_action": { "$type": "SwitchStateAction", "_newStateId": "spent" } }] },
      { "$type": "TriggeredExitStateConfig", "_stateId": "spent", "_viewReference": "Views/lantern_out" }] })");
  // The first record has begun one of its three rewards and the second all three, as the number
  // after "rice" says.
  StartWithState(R"({ "consumables": { "level": 15 }, "locations": { "town": { "state": "started", "location_items": {
      "90001": { "uid": "deco", "col": 32, "row": 32, "state": "idle", "maxContracts": 1, "contractStates": ["rice", 1, 3] },
      "90002": { "uid": "deco", "col": 34, "row": 32, "state": "idle", "maxContracts": 1, "contractStates": ["rice", 3, 3] } } } } })");
  RunFor(1s);
  const auto record = [](uint32_t id) { return Items()->GetLocationItem(id)->Model(); };
  EXPECT_TRUE(record(90001)->Contracts().at(0)->IsProcessing());
  // Entering started the next reward, so the count went from 1 to 2.
  EXPECT_EQ(record(90001)->ContractStates().at(0)->Count, 2);
  // With 3 of 3 given, it takes the exit to the other state instead of starting a fourth.
  EXPECT_EQ(record(90002)->State(), "spent");

  const auto placed = CreateItem("deco", FreeSpot())->Model();
  EXPECT_TRUE(placed->Contracts().at(0)->IsProcessing());
  EXPECT_EQ(placed->ContractStates().at(0)->Count, 1);
}

}  // namespace Tidewell
