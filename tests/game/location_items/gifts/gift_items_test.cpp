/*
 * Plays the town's gift givers and its funicular in a running game and checks what the player's
 * models and counts hold afterwards. A test acts by publishing a message, updating a model or
 * invoking a view's click event, then lets game time run before it reads the result, because
 * farewells, payments and animations take seconds. Restarts carry the saved state over a chosen
 * span, which is how the hours of the boat and the balloon are crossed. The cups tests mostly call
 * the generator and the config loader directly, without the boat.
 */
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/cups/daily_boat_messages.h"
#include "game/cups/thimbles_config.h"
#include "game/cups/thimbles_utility.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/locations/balloon_gift_model.h"
#include "game/profile/locations/daily_gift_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A player at level 4, with the gift items of the shore in a free corner of the town.
class GiftItemsTest : public ItemsTest {
protected:
  static constexpr Vector2Int Corner{32, 32};

  void SetUp() override {
    // Level 4 is the bound that the cups test holds random goods to, and 75 is the barn capacity
    // that the last ship box test puts back after it has lowered it to 1.
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 4, "coin": 100,
      "barn_capacity": 75, "silo_capacity": 100 } })");
  }

  // Invokes the view's click event directly, so neither the camera nor the place on the screen
  // matters. The item must exist and have a view at that moment.
  static void Click(const std::string& uid) { Item(uid)->RawState()->View()->ClickEvent().Invoke(); }
  static Ref<IDailyGiftModel> DailyGift() { return Model<IDailyGiftModel>(); }
  static Ref<IBalloonGiftModel> Balloon() { return Model<IBalloonGiftModel>(); }
  // Server time in whole seconds, the unit of the models' time fields, so the two can be compared
  // and subtracted directly.
  static uint32_t Now() { return ToServerTime(ITimeService::Now()); }

  Ref<IThimblesConfig> Cups() { return Await(LoadConfigCommand<IThimblesConfig>("Cups/daily_gift").Execute()); }

  // Works on the live gift model, so each call counts as a visit and moves the diamond and jackpot
  // counters.
  std::vector<DailyGiftItem> Generate() { return Await(ThimblesUtility::GenerateItems(DailyGift(), Cups())); }
};

TEST_F(GiftItemsTest, TheDiamondWindowGivesOneRealDiamondInEveryTenVisits) {
  const std::string diamond = "diamond";
  int realDiamonds = 0;
  for (int visit = 0; visit < 30; ++visit) {
    const auto items = Generate();
    RunFor(1s);
    ASSERT_EQ(items.size(), 9u);
    // A diamond, when the visit has one, takes place 0 and pushes the jackpot to place 1;
    // otherwise the jackpot itself is first.
    const bool hasDiamond = items.at(0).ConsumableUid == diamond;
    EXPECT_EQ(items.at(hasDiamond ? 1 : 0).ConsumableUid, "booster_max_energy") << "the jackpot follows the diamond";
    // A diamond can be among the items without being the real one; only priority 1 counts here.
    if (hasDiamond && items.at(0).Priority == 1) ++realDiamonds;
    // Visits count from 0, so this checks after visits 9, 19 and 29 and expects 1, 2 and 3. The
    // real diamond may come at any visit of its ten, but each ten must bring exactly one.
    if (visit % 10 == 9) EXPECT_EQ(realDiamonds, visit / 10 + 1) << "after visit " << visit;
  }
  EXPECT_EQ(DailyGift()->DiamondTries(), 0);
  // The jackpot's window is 13 visits long: 30 visits are two full windows and 4 more, so 4 is
  // left. The diamond's window of ten has just closed for the third time, hence 0 above.
  EXPECT_EQ(DailyGift()->JackpotTries(), 30 % 13);
}

TEST_F(GiftItemsTest, TheRandomCupsHoldOnlyGoodsOfThePlayersLevelAndKinds) {
  const auto items = Generate();
  for (const DailyGiftItem& item : items) {
    // These two have windows of their own and are not drawn by level and kind.
    if (item.ConsumableUid == "diamond" || item.ConsumableUid == "booster_max_energy") continue;
    EXPECT_EQ(item.Priority, 0);
    const auto config = Await(LoadConsumableConfigCommand<ItemConsumableConfig>(item.ConsumableUid).Execute());
    EXPECT_LE(config->Level(), 4) << item.ConsumableUid;
    EXPECT_TRUE(config->GetItemConsumableKind().Contains(1) || config->GetItemConsumableKind().Contains(2))
        << item.ConsumableUid << " is neither a crop nor a product, and boosters wait for level 5";
  }
  // Loaded again after the draw, the config still lists no goods in its stacks: the candidates
  // found for this player's level must not end up in it.
  for (auto& stack : Cups()->ThimblesStacks()) EXPECT_TRUE(stack.ItemConsumableConfigs().empty());
}

// With no good that any stack may draw, the fill used to go round for ever.
TEST_F(GiftItemsTest, CupsWithNothingToDrawStopShortWithAWarning) {
  const auto cups = Cups();
  // The single stack asks for a kind flag that no good carries. Preset, rate and jackpot are
  // filled in only so that the config passes its load check and the test gets as far as the draw.
  SetContent("test/Cups/empty.json", R"({ "$type": "ThimblesConfig", "_jackpotItemConsumableConfig": "Consumables/coin",
    "_thimblesPresets": [{ "_consumableConfig": "Consumables/coin" }],
    "_thimblesStacks": [{ "_primaryItemConsumableKind": { "_flags": 4096 }, "_rate": 1 }] })");
  RestartGame();
  const auto empty = Await(LoadConfigCommand<IThimblesConfig>("Cups/empty").Execute());
  const auto items = Await(ThimblesUtility::AddRandomItems(empty, {{.ConsumableUid = "coin"}}));
  // The one coin handed in comes back alone: the fill returns what it has when it cannot reach the
  // full quantity.
  EXPECT_EQ(items.size(), 1u);
  EXPECT_TRUE(WasLogged("no goods left for the cups"));
}

// A cups game that could not be played, or whose first visit is out of order, does not load, and says why.
TEST_F(GiftItemsTest, ACupsGameLoadsOnlyWithWhatItsVisitsNeed) {
  EXPECT_TRUE(Cast<ThimblesConfig>(Cups())->Validate().empty());
  // Index 1 is right for a first preset. The last case uses the same text twice, so there the
  // second preset, at position 1, is the one refused.
  const std::string preset = R"({ "_consumableConfig": "Consumables/coin", "_index": 1 })";
  const std::string stack = R"({ "_primaryItemConsumableKind": { "_flags": 1 }, "_rate": 1 })";
  const std::string good = R"("_thimblesPresets": [)" + preset + R"(], "_thimblesStacks": [)" + stack + R"(],
      "_jackpotItemConsumableConfig": "Consumables/coin")";
  // Each case pairs the config's fields with the fragments its error must contain; an empty list
  // means that the config loads.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {good, {}},
      {good + R"(, "_itemsQuantity": 0, "_triesMax": 0)", {"_itemsQuantity", "_triesMax"}},
      {R"("_thimblesStacks": [{ "_rate": 0 }])", {"_thimblesPresets:", "_thimblesStacks[0]._rate", "_jackpotItem"}},
      {R"("_thimblesPresets": [)" + preset + ", " + preset + R"(, {}])",
       {"_thimblesPresets[1]._index", "_thimblesPresets[2]._consumableConfig", "_thimblesStacks:"}}};
  for (const auto& [fields, problems] : cases) {
    SetContent("test/Cups/odd.json", R"({ "$type": "ThimblesConfig", )" + fields + " }");
    // Every case writes to the same path, so the game starts afresh before the config is loaded
    // again.
    RestartGame();
    std::string error;
    try {
      Await(LoadConfigCommand<IThimblesConfig>("Cups/odd").Execute());
    } catch (const std::exception& refused) {
      error = refused.what();
    }
    EXPECT_EQ(error.empty(), problems.empty()) << fields;
    for (const auto& problem : problems) EXPECT_NE(error.find(problem), std::string::npos) << problem << ": " << error;
    // However many problems a config has, they come in one logged error: the second case has two
    // and still counts 1.
    EXPECT_EQ(TakeErrors("test/Cups/odd.json"), problems.empty() ? 0 : 1) << fields;
  }
}

TEST_F(GiftItemsTest, TheDailyBoatFollowsTheCupsGameThroughItsThreeMessages) {
  // The town's own boat, moored since the first start.
  RunFor(1s);
  const auto first = DailyGift()->Items();
  ASSERT_EQ(first.size(), 9u) << "the first visit brings the nine presets";
  EXPECT_EQ(std::ranges::count(first, 1, &DailyGiftItem::Priority), 1);
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Idle);
  EXPECT_EQ(DailyGift()->FreeShuffles(), 1);
  EXPECT_EQ(DailyGift()->DiamondTries(), 0) << "presets move no window";
  EXPECT_EQ(Item("daily_boat")->Model()->FlashState(), "idle");

  Message::DailyBoat::Update::Publish();
  RunFor(1s);
  EXPECT_EQ(DailyGift()->AwayTime(), 0u) << "the free game is still there";

  UpdateModelCommand<IDailyGiftModel>([](Ref<IDailyGiftModel> model) { model->SetFreeShuffles(0); }).Execute().Forget();
  // No game time runs between this reading and the checks, so the stamps must match to the second.
  // The boat's departure is then set 600 s, ten minutes, after the last try.
  const uint32_t tried = Now();
  Message::DailyBoat::Update::Publish();
  EXPECT_EQ(DailyGift()->LastTryTime(), tried);
  EXPECT_EQ(DailyGift()->AwayTime(), tried + 600);

  // The state turns only after the farewell: still Idle 1 s after the message, Away by 3 s.
  Message::DailyBoat::Hide::Publish();
  RunFor(1s);
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Idle) << "the farewell is still shown";
  RunFor(2s);
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Away);
  EXPECT_TRUE(DailyGift()->Items().empty());
  EXPECT_EQ(Item("daily_boat")->Model()->FlashState(), "no");

  Message::DailyBoat::Show::Publish();
  RunFor(1s);
  // Presets serve the first visit only; this one is drawn, which is why both counters now stand at
  // 1.
  const auto generated = DailyGift()->Items();
  EXPECT_EQ(generated.size(), 9u);
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Idle);
  EXPECT_EQ(DailyGift()->DiamondTries(), 1) << "a generated visit moves the windows";
  EXPECT_EQ(DailyGift()->JackpotTries(), 1);
}

TEST_F(GiftItemsTest, ABoatPastItsDepartureIsGoneAtTheNextStartAndComesBackAtItsHour) {
  // The town's own boat, moored since the first start.
  RunFor(1s);
  UpdateModelCommand<IDailyGiftModel>([](Ref<IDailyGiftModel> model) { model->SetFreeShuffles(0); }).Execute().Forget();
  Message::DailyBoat::Update::Publish();
  // The departure was set 10 minutes after the update, so 11 minutes away from the game passes it
  // with nobody there to see the boat off.
  SaveAndRestart(11min);
  RunFor(1s);

  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Away);
  const uint32_t offset = DailyGift()->ArrivingTimeOffset();
  // The offset is a second of the day; the sum below holds only within that range.
  ASSERT_LT(offset, 86400u);
  const uint32_t away = DailyGift()->AwayTime();
  // The first moment at or after the departure whose second of the day is the offset. For a
  // departure at 100000, midnight is 86400 and 13600 s of the day are gone: an offset of 21600
  // gives 108000, the same day, while 10800 has passed already and gives 183600, a day later.
  const uint32_t arrival = away - away % 86400 + offset + (away % 86400 > offset ? 86400 : 0);
  SaveAndRestart(std::chrono::seconds(arrival - Now() + 1));
  RunFor(1s);
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Idle);
  EXPECT_EQ(DailyGift()->Items().size(), 9u);
}

// The phase is set once, by the device's clock when the boat first leaves: the arrival is the device's next 06:00,
// whatever the server's clock says, and a later change of the device's clock moves nothing.
TEST_F(GiftItemsTest, TheDailyBoatComesAtSixOfTheDevicesClockAsFirstSeen) {
  RunFor(1s);
  // UINT32_MAX stands for a phase not yet set, so the next departure computes it. The 4 s outlast
  // the farewell.
  const auto leaveWithPhaseUnset = [&] {
    UpdateModelCommand<IDailyGiftModel>([](Ref<IDailyGiftModel> model) { model->SetArrivingTimeOffset(UINT32_MAX); })
        .Execute()
        .Forget();
    Message::DailyBoat::Hide::Publish();
    RunFor(4s);
  };
  // The shift is measured from the device's present clock, so calls do not add up: from 3 h ahead,
  // asking for 8 h moves the clock by 5 h more.
  const auto deviceAhead = [](TimeSpan ahead) {
    Time::ShiftDeviceClock(ITimeService::Now() + ahead - Time::DeviceNow());
  };

  // Three hours ahead of the server, the device's 06:00 is 03:00 by the server's clock.
  deviceAhead(3h);
  leaveWithPhaseUnset();
  EXPECT_EQ(DailyGift()->ArrivingTimeOffset(), 10800u);
  // Computed anew, the phase would now be 22:00 by the server, 79200 s; the old 10800 must stay.
  deviceAhead(8h);
  Message::DailyBoat::Show::Publish();
  RunFor(1s);
  Message::DailyBoat::Hide::Publish();
  RunFor(4s);
  EXPECT_EQ(DailyGift()->ArrivingTimeOffset(), 10800u) << "computed once, kept for good";

  // At 06:00 on the device the phase is the server's minute now.
  const DateTime now = ITimeService::Now();
  // With the server at 14:25:40 this sets the device to 06:00:44. The device's 06:00 was then
  // 14:24:56 by the server, and the phase must still come out as the whole minute 14:25, 51900 s.
  deviceAhead(now.Date() + 6h - (now - (now - now.Date()) % 1min) + 4s);
  leaveWithPhaseUnset();
  EXPECT_EQ(DailyGift()->ArrivingTimeOffset(), static_cast<uint32_t>((now - now.Date()) / 1min * 60));
}

// The town's own balloon, which every new player has.
TEST_F(GiftItemsTest, ABalloonPaysItsGiftOnceAndComesBackOnePeriodAfterTheTap) {
  EXPECT_EQ(Balloon()->State(), BalloonState::Active);
  EXPECT_EQ(Balloon()->LastOpenTime(), 28800u) << "a new player's balloon was due one period after 1970";
  RunFor(4s);

  const int coins = Count("coin");
  const int planks = Count("plank");
  Click("balloon_gift");
  // The second tap comes before any game time has run, and the counts below allow for one gift
  // only.
  Click("balloon_gift");
  RunFor(3s);
  EXPECT_EQ(Count("coin"), coins + 25);
  EXPECT_EQ(Count("plank"), planks + 1);
  EXPECT_EQ(Balloon()->State(), BalloonState::Wait);
  const uint32_t opened = Balloon()->LastOpenTime();
  // The stamp is the moment of the tap, not the end of the 3 s that ran after it.
  EXPECT_EQ(opened, Now() - 3);

  SaveAndRestart(7h);
  EXPECT_EQ(Balloon()->State(), BalloonState::Wait);
  // The period is 28800 s, 8 hours: 7 hours were too few, and this passes it by a second. The
  // stamp then moves on by exactly one period, however late the player returns.
  SaveAndRestart(1h + 1s);
  EXPECT_EQ(Balloon()->State(), BalloonState::Active);
  EXPECT_EQ(Balloon()->LastOpenTime(), opened + 28800);
}

// The town's funicular: its cabin rests 20 s, is out 10 s, and rests again, round after round.
TEST_F(GiftItemsTest, TheFunicularsCabinRestsAndGoesOutOnItsRhythm) {
  const auto view = Item("funicular")->RawState()->View();
  const auto animator = view->GameObject()->GetComponentInChildren<Animator>();
  ASSERT_TRUE(animator);
  const auto at = [&] { return animator->CurrentState().Name; };
  RunFor(1s);
  EXPECT_EQ(at(), "rest");
  // Counted from a rest that starts near second 0, the checks fall at 21, 31 and 36 s, then at 56,
  // 66 and 71 s. A round here takes 35 s against the cabin's 30, so a third would look at 91 s and
  // find the cabin resting where it should be out.
  for (int round = 0; round < 2; ++round) {
    RunFor(20s);
    EXPECT_NE(at(), "rest") << "out after its rest, round " << round;
    RunFor(10s);
    EXPECT_TRUE(at() == "arrive" || at() == "rest") << at() << ", round " << round;
    RunFor(5s);
    EXPECT_EQ(at(), "rest") << "round " << round;
  }
}

TEST_F(GiftItemsTest, AShipBoxPaysWhatItsDataNamesOnceAndLeaves) {
  const auto box =
      Await(CreateAnyShipBoxItemCommand{.Context = Town(),
                                        .AxialPosition = Corner,
                                        .Data = Json::Parse(R"({ "wheat": 3, "plank": 1, "kelp": 2, "corn": "many" })")}
                .Execute());
  RunUntil([&] { return Items()->TryGetLocationItem(box->ItemId()) != nullptr; });
  RunFor(1s);
  const int wheat = Count("wheat");
  const int planks = Count("plank");
  Click("any_ship_box");
  Click("any_ship_box");
  RunFor(2s);
  EXPECT_EQ(Count("wheat"), wheat + 3);
  EXPECT_EQ(Count("plank"), planks + 1);
  EXPECT_EQ(Count("corn"), 0);
  EXPECT_EQ(TakeErrors("kelp"), 1);
  EXPECT_EQ(TakeErrors("corn"), 1);
  EXPECT_TRUE(Items()->TryGetLocationItems("any_ship_box").empty());
}

TEST_F(GiftItemsTest, AShipBoxThatDoesNotFitStaysClosedAndCanBeTappedAgain) {
  // Five planks cannot fit into a barn of 1. The gift is refused whole: no single plank is paid,
  // and the box stays.
  SetCount("barn_capacity", 1);
  Await(
      CreateAnyShipBoxItemCommand{.Context = Town(), .AxialPosition = Corner, .Data = Json::Parse(R"({ "plank": 5 })")}
          .Execute());
  RunFor(1s);
  Click("any_ship_box");
  RunFor(2s);
  EXPECT_FALSE(Items()->TryGetLocationItems("any_ship_box").empty());
  EXPECT_EQ(Count("plank"), 0);

  // With room for 75, the same box pays all five planks, so the refused tap has neither emptied
  // nor locked it.
  SetCount("barn_capacity", 75);
  Player::Back();
  RunFor(1s);
  Click("any_ship_box");
  RunFor(2s);
  EXPECT_EQ(Count("plank"), 5);
  EXPECT_TRUE(Items()->TryGetLocationItems("any_ship_box").empty());
}

}  // namespace
}  // namespace Tidewell
