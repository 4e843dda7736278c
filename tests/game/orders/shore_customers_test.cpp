#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/mobile/purchase_store.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/orders/beach/beach_customer_state.h"
#include "game/orders/beach/beach_event_type.h"
#include "game/orders/orders_messages.h"
#include "game/orders/paddler/paddler_state.h"
#include "game/orders/paddler/paddler_view.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/order.h"
#include "game/profile/state/state_model.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The customers of the shore, restored from saved farms at the test's start time.
class ShoreCustomersTest : public ItemsTest {
protected:
  static int64_t Start() {
    return DateTime::FromCalendar({.Year = 2026, .Month = 6, .Day = 1, .Hour = 9}).UnixSeconds();
  }

  void StartWithGuy(const std::string& record, const std::string& root = "") {
    StartWithState(Format(R"({{ "locations": {{ "town": {{ "state": "started", "location_items": {{ "704": {0} }} }} }},
      "consumables": {{ "level": 2, "wheat": 20, "corn": 20 }} {1} }})",
                          record, root));
    RunUntil([] { return !Items()->TryGetLocationItems("beach_guy").empty(); });
    RunFor(3s);
  }

  static Ref<ILocationItemModel> Guy() { return Item("beach_guy")->Model(); }
};

TEST_F(ShoreCustomersTest, ALegacyGuyOpensEatingTheOrderHisMetadataKeptAndTheMetadataGoesOnceStored) {
  const int64_t fed = Start() - 60;
  StartWithGuy(R"({ "uid": "beach_guy", "col": 5, "row": 16, "state": "on_deck_chair" })",
               Format(R"(, "beach_guy": {{ "feedTime": {0}, "currentOrderIndex": 1, "coins": 50, "exp": 10 }})", fed));

  EXPECT_EQ(Guy()->SubState(), "Eating");
  EXPECT_EQ(Guy()->CurrentOrderIndex(), 1);
  const auto orders = Guy()->Orders();
  ASSERT_EQ(orders.size(), 3u) << "the eaten order and two new ones";
  EXPECT_EQ(orders.at(0)->Customer, "beach_guy_hard");
  EXPECT_TRUE(orders.at(0)->Complete);
  EXPECT_FALSE(orders.at(0)->CanSkip);
  EXPECT_EQ(orders.at(0)->EndTime, fed + 3600);
  EXPECT_EQ(orders.at(0)->Gives.at("coin"), 50);
  EXPECT_EQ(orders.at(0)->Gives.at("xp"), 10);
  EXPECT_FALSE(Pipe().IsPathExist("beach_guy")) << "the legacy metadata is gone";

  const Json saved = SavedState();
  EXPECT_EQ(saved["locations"]["town"]["location_items"]["704"].Get<std::string>("subState"), "Eating");
  RestartGame();
  RunFor(3s);
  EXPECT_EQ(Guy()->SubState(), "Eating") << "the record was stored before the metadata went";
  EXPECT_EQ(Guy()->Orders().at(0)->EndTime, fed + 3600);
}

struct RestoreCase {
  const char* Stored;
  const char* Restored;
  bool LogsError = false;
};

TEST_F(ShoreCustomersTest, AStoredSubStateIsRestoredWithItsRepairs) {
  const RestoreCase cases[] = {
      {"ReadyOnChair", "ReadyOnChair"},
      // An older version stored some by their number.
      {"3", "ReadyOnChair"},
      {"7", "Gift"},
      {"readyonbike", "ReadyOnBike"},
      {"EatingDone", "EatingDone"},
      {"Gift", "Gift"},
      {"Failed", "Failed"},
      {"WaitingForCustomer", "WaitingForCustomer"},
      // Eating with no deadline anywhere: the first open order is eaten up at once.
      {"Eating", "EatingDone"},
      // A name from nowhere, with orders in the record: the customer still comes.
      {"Asleep", "ReadyOnBike", true},
      {"42", "ReadyOnBike", true},
  };
  for (const RestoreCase& restore : cases) {
    SCOPED_TRACE(restore.Stored);
    StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "{0}",
      "buildTime": {1}, "orders": [
        {{ "customer": "beach_guy_easy", "req": {{ "wheat": 3 }}, "gives": {{ "coin": 6 }} }},
        {{ "customer": "beach_guy_hard", "req": {{ "corn": 2 }}, "gives": {{ "coin": 8 }} }},
        {{ "customer": "beach_guy_hard", "req": {{ "wheat": 2 }}, "gives": {{ "coin": 4 }} }}] }})",
                        restore.Stored, Start() + 600));
    EXPECT_EQ(Guy()->SubState(), restore.Restored);
    EXPECT_EQ(TakeErrors("unknown state"), restore.LogsError ? 1 : 0);
    StopGame();
  }
}

TEST_F(ShoreCustomersTest, AGuyLeftTooLongOnTheChairGivesUpAndLeavesOnceTheComplaintIsClosed) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "ReadyOnChair",
    "buildTime": {0}, "currentOrderIndex": 2 }})",
                      Start() - 1));
  EXPECT_EQ(Guy()->SubState(), "Failed");
  EXPECT_EQ(Guy()->CurrentOrderIndex(), 0);

  Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
  Player::Expect("\"I waited so long\"");
  // The complaint is words alone: no empty gift bar, and no room for orders that are not there.
  Player::Expect("BeachOrderPopupModel/Body/Portrait");
  Player::ExpectNo("BeachOrderPopupModel/Body/Chain");
  Player::ExpectNo("BeachOrderPopupModel/Body/Orders");
  Player::Back();
  RunFor(2s);
  EXPECT_EQ(Guy()->SubState(), "WaitingForCustomer");
  EXPECT_EQ(ToServerTime(Guy()->EndTime()), ToServerTime(ITimeService::Now()) + 1800 - 2);
}

// A chain of three servings: the first on the bike with no deadline, each reward taken at a tap, the next ones on the
// chair with the patience of a wait, and after the third the chain's gift.
TEST_F(ShoreCustomersTest, AChainOfThreeServingsEndsWithTheGift) {
  StartWithGuy(R"({ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "ReadyOnBike", "orders": [
    { "customer": "beach_guy_easy", "req": { "wheat": 3 }, "gives": { "coin": 6 } },
    { "customer": "beach_guy_hard", "req": { "corn": 2 }, "gives": { "coin": 8 } },
    { "customer": "beach_guy_hard", "req": { "wheat": 2 }, "gives": { "coin": 4 } }] })");
  ASSERT_EQ(Guy()->SubState(), "ReadyOnBike");
  EXPECT_EQ(Guy()->EndTime(), DateTime::UnixEpoch());
  for (int served = 1; served <= 3; ++served) {
    SCOPED_TRACE(served);
    // What the rewards bring (a level's popup) is closed first, as a player would.
    for (int closes = 0; closes < 5 && IsPopupOpenOrDue(); ++closes) {
      Player::Back();
      RunFor(2s);
    }
    // The bike rides in for 2.5 s where it is seen, and the guy takes taps once it stands.
    FocusCameraCommand{.Target = Item("beach_guy")}.Execute().Forget();
    RunFor(3s);
    Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
    Player::Expect("BeachOrderPopupModel");
    Player::Tap("Serve");
    RunFor(2s);
    ASSERT_EQ(Guy()->SubState(), "Eating");
    EXPECT_EQ(Guy()->CurrentOrderIndex(), served);
    RunFor(301s);
    ASSERT_EQ(Guy()->SubState(), "EatingDone");
    const int coins = Count("coin");
    Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
    RunFor(2s);
    EXPECT_GT(Count("coin"), coins) << "the serving's reward is paid at the tap";
    if (served < 3) {
      EXPECT_EQ(Guy()->SubState(), "ReadyOnChair");
      EXPECT_EQ(ToServerTime(Guy()->EndTime()), ToServerTime(ITimeService::Now()) + 1800 - 2);
    } else {
      EXPECT_EQ(Guy()->SubState(), "Gift");
    }
  }
}

// The red smile over a customer who gave up is what a player taps: it opens the complaint too.
TEST_F(ShoreCustomersTest, TheRedSmileOfAGuyWhoGaveUpOpensHisComplaint) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "ReadyOnChair",
    "buildTime": {0}, "currentOrderIndex": 2 }})",
                      Start() - 1));
  ASSERT_EQ(Guy()->SubState(), "Failed");
  FocusCameraCommand{.Target = Item("beach_guy")}.Execute().Forget();
  RunFor(2s);
  Player::Tap("TailBubbleModel");
  Player::Expect("\"I waited so long\"");
  Player::Back();
  RunFor(2s);
  EXPECT_EQ(Guy()->SubState(), "WaitingForCustomer");
}

// A customer who waits with an order, on the bike or on the chair, shows its first good over himself, as the paddler
// on the lagoon does, so that the wish is seen before the patience runs out; the mark opens the order, and once the
// order is served it goes.
TEST_F(ShoreCustomersTest, ACustomerWhoWaitsWithAnOrderShowsItsFirstGoodAndItOpensTheOrder) {
  const auto carrotMarks = [] {
    return Where(Scene::FindAll<TailBubble>(), [](const Ref<TailBubble>& bubble) {
      const auto icon = bubble->Owner()->Find("Icon")->GetComponent<Image>()->ShownSprite();
      return icon && icon->Name() == "emoji:🥕";
    });
  };
  for (const char* waiting : {"ReadyOnBike", "ReadyOnChair"}) {
    SCOPED_TRACE(waiting);
    StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "{0}",
      "buildTime": {1}, "orders": [
        {{ "customer": "beach_guy_easy", "req": {{ "carrot": 2, "corn": 1 }}, "gives": {{ "coin": 6 }} }},
        {{ "customer": "beach_guy_hard", "req": {{ "carrot": 3 }}, "gives": {{ "coin": 8 }} }},
        {{ "customer": "beach_guy_hard", "req": {{ "carrot": 1 }}, "gives": {{ "coin": 4 }} }}] }})",
                        waiting, Start() + 600));
    SetCount("carrot", 5);
    ASSERT_EQ(Guy()->SubState(), waiting);
    FocusCameraCommand{.Target = Item("beach_guy")}.Execute().Forget();
    RunFor(2s);
    const auto marks = carrotMarks();
    ASSERT_EQ(marks.size(), 1u);

    marks.front()->Model()->Action();
    Player::Expect("BeachOrderPopupModel");
    Player::Tap("Serve");
    RunFor(2s);
    EXPECT_EQ(Guy()->SubState(), "Eating");
    EXPECT_TRUE(carrotMarks().empty());
    StopGame();
  }
}

// What a beach order asks for and what it pays name themselves at a tap, and the goods that the next customer will
// ask for, over one who eats, while they are held.
TEST_F(ShoreCustomersTest, TheGoodsOfABeachOrderAndOfTheNextOneSayWhatTheyAre) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "ReadyOnChair",
    "buildTime": {0}, "orders": [
      {{ "customer": "beach_guy_easy", "req": {{ "carrot": 2 }}, "gives": {{ "coin": 6 }} }},
      {{ "customer": "beach_guy_hard", "req": {{ "carrot": 3 }}, "gives": {{ "coin": 8 }} }},
      {{ "customer": "beach_guy_hard", "req": {{ "carrot": 1 }}, "gives": {{ "coin": 4 }} }}] }})",
                      Start() + 600));
  SetCount("carrot", 5);
  FocusCameraCommand{.Target = Item("beach_guy")}.Execute().Forget();
  RunFor(2s);
  Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
  Player::Expect("BeachOrderPopupModel");
  Player::Tap("NeedRow");
  Player::Expect("\"Grows on your fields.\"");
  Player::Tap("OrderRow");
  Player::Expect("\"They pay for seeds and buildings.\"");
  Player::Tap("Serve");
  RunFor(2s);
  ASSERT_EQ(Guy()->SubState(), "Eating");

  Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
  Player::Hold("NextOrderBubble/Items/Item", 1s, Player::Release::No);
  Player::Expect("\"Grows on your fields.\"");
  Player::LetGo();
}

// The chain's gift waits under the green smile too, until it is taken.
TEST_F(ShoreCustomersTest, TheChainsGiftWaitsUnderTheGreenSmile) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "Gift",
    "buildTime": {0}, "currentOrderIndex": 3 }})",
                      Start() + 600));
  ASSERT_EQ(Guy()->SubState(), "Gift");
  FocusCameraCommand{.Target = Item("beach_guy")}.Execute().Forget();
  RunFor(2s);
  const auto smiles = [] {
    return Where(Scene::FindAll<TailBubble>(), [](const Ref<TailBubble>& bubble) {
      const auto icon = bubble->Owner()->Find("Icon")->GetComponent<Image>()->ShownSprite();
      return icon && icon->Name() == "emoji:😋";
    });
  };
  ASSERT_EQ(smiles().size(), 1u);
  smiles().front()->Model()->Action();
  Player::Expect("\"That was the best picnic ever!\"");
  Player::Tap("Take");
  RunFor(2s);
  EXPECT_EQ(Guy()->SubState(), "WaitingForCustomer");
  EXPECT_TRUE(smiles().empty());
}

// The chair's time ran out while the player was buying the goods: they are spent, so the customer eats them and is
// paid for, instead of keeping the order unpaid.
TEST_F(ShoreCustomersTest, AServingBoughtAfterThePatienceRanOutIsStillEaten) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "ReadyOnChair",
    "buildTime": {0}, "currentOrderIndex": 1, "orders": [
      {{ "customer": "beach_guy_easy", "req": {{ "bread": 1 }}, "gives": {{ "coin": 6 }} }},
      {{ "customer": "beach_guy_hard", "req": {{ "bread": 1 }}, "gives": {{ "coin": 8 }} }},
      {{ "customer": "beach_guy_hard", "req": {{ "bread": 1 }}, "gives": {{ "coin": 4 }} }}] }})",
                      Start() + 6));
  SetCount("diamond", 50);
  ASSERT_EQ(Guy()->SubState(), "ReadyOnChair");
  Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
  Player::Tap("Serve");
  Player::Expect("Confirm");
  RunFor(6s);
  ASSERT_EQ(Guy()->SubState(), "Failed");
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  RunFor(2s);
  EXPECT_EQ(Guy()->SubState(), "Eating");
  EXPECT_EQ(Count("bread"), 0);
}

// The player, short of diamonds, is in the bank to hurry the guy back when he comes back on his own: the diamonds
// bought are kept, and he arrives only once.
TEST_F(ShoreCustomersTest, AReturnSpeedUpIsNotChargedOnceTheCustomerIsBack) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "WaitingForCustomer",
    "buildTime": {0} }})",
                      Start() + 1200));
  SetCount("diamond", 0);
  int arrivals = 0;
  const auto arrived = Message::Other::BeachEvent::Subscribe([&](const auto& event) {
    if (event.Type == BeachEventType::Arrival) ++arrivals;
  });
  ASSERT_EQ(Guy()->SubState(), "WaitingForCustomer");
  Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
  RunFor(1s);
  Player::Expect("SpeedUpTimeBubbleModel");
  // The first tap shows the price, the second buys.
  for (int tap = 0; tap < 2; ++tap) {
    Player::Tap("SpeedUpTimeBubbleModel/SpeedUp");
    RunFor(1s);
  }
  Player::Expect("OfferBankPopupModel");
  RunFor(21min);
  ASSERT_EQ(Guy()->SubState(), "ReadyOnBike");

  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  Player::Tap("OfferBankPopupModel/Scroll/Viewport/Offers/Items/ItemOffer/Buy");
  Player::Tap("BankBoughtItemPopupModel");
  RunFor(2s);
  EXPECT_EQ(Count("diamond"), 20) << "the bank's first pack, and nothing is charged";
  EXPECT_EQ(Guy()->SubState(), "ReadyOnBike");
  EXPECT_EQ(arrivals, 1);
}

// The bubble may be shown again while its speed-up waits for the bank; a press of that one does nothing.
TEST_F(ShoreCustomersTest, ASecondReturnSpeedUpWhileTheFirstPaysIsIgnored) {
  StartWithGuy(Format(R"({{ "uid": "beach_guy", "col": 5, "row": 16, "state": "idle", "subState": "WaitingForCustomer",
    "buildTime": {0} }})",
                      Start() + 1200));
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  Item("beach_guy")->RawState()->View()->ClickEvent().Invoke();
  Player::Expect("SpeedUpTimeBubbleModel");
  ExpectASecondSpeedUpIgnored();
  EXPECT_EQ(Guy()->SubState(), "ReadyOnBike");
}

TEST_F(ShoreCustomersTest, APaddlersSavedOrdersCannotBeSkippedWhileThePaddlersQuestRuns) {
  const std::pair<const char*, bool> cases[] = {
      {R"({ "started": { "main:10_paddler": { "state": "started" } } })", false},
      {R"({ "closed": ["main:10_paddler"] })", true}};
  for (const auto& [quest, canSkip] : cases) {
    SCOPED_TRACE(quest);
    StartWithState(Format(R"({{ "quests": {0}, "locations": {{ "town": {{ "state": "started",
      "location_items": {{ "702": {{ "uid": "paddler", "col": 24, "row": 10, "state": "idle",
        "orders": [{{ "customer": "paddler", "req": {{ "wheat": 2 }}, "gives": {{ "coin": 4 }} }}] }} }} }} }},
      "consumables": {{ "level": 2 }} }})",
                          quest));
    RunUntil([] { return !Items()->TryGetLocationItems("paddler").empty(); });
    ASSERT_EQ(Item("paddler")->Model()->Orders().size(), 1u);
    EXPECT_EQ(Item("paddler")->Model()->Orders().at(0)->CanSkip, canSkip);
    StopGame();
  }
}

// Decorates every state as a visited player's town would, with the creator it is given.
template <class Creator>
class AsVisited final : public IDecoratorConfig {
public:
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override {
    const auto decorator = Creator().CreateStateDecorator();
    decorator->Initialize(std::move(state), this, std::move(removeDecorator));
    return decorator;
  }
};

TEST_F(ShoreCustomersTest, InAVisitedTownTheBeachAndTheLagoonOnlyShowTheirCustomers) {
  StartGame();
  RunFor(3s);
  Await(Item("beach_guy")->DecorateState(New<AsVisited<PlayerBeachStateDecoratorConfig>>()));
  Await(Item("paddler")->DecorateState(New<AsVisited<PlayerPaddlerStateDecoratorConfig>>()));
  RunFor(1s);
  const auto orders = Session::Provider::Get<IOrdersProvider>();
  EXPECT_TRUE(orders->GetOrders(OrderType::BeachGuy).empty()) << "no visit, no orders";
  EXPECT_TRUE(orders->GetOrders(OrderType::Paddler).empty());

  const auto beach = Item("beach_guy")->RawState()->View()->GameObject();
  const bool seated = beach->Find("Art/Customer")->IsActiveSelf();
  const bool onBike = beach->Find("Art/Bike")->IsActiveSelf();
  EXPECT_TRUE(seated || onBike) << "one of the customer's poses";
  const auto paddler = As<PaddlerView>(Item("paddler")->RawState()->View());
  ASSERT_TRUE(paddler);
  EXPECT_TRUE(paddler->IsStanding()) << "a customer waits on the lagoon";
}

}  // namespace
}  // namespace Tidewell
