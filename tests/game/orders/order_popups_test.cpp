#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/tunnel/tunnel_view.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/items_with_orders/location_item_with_orders_popup_model.h"
#include "game/orders/model/basic_order.h"
#include "game/orders/pier/pier_popup_model.h"
#include "game/orders/popups/customer_order_popup_model.h"
#include "game/orders/popups/give_rewards_from_tool_box_popup.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/game_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class OrderPopupsTest : public GameTest {
protected:
  OrderPopupsTest() { StartGame(); }

  Ref<ItemConsumableConfig> Good(const std::string& uid) {
    return Await(LoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute());
  }

  Ref<IOrder> WheatOrder(bool canSkip) {
    const auto order = New<BasicOrder>(Assets::Load<CustomerConfig>("Customers/boat_fisher"), "boat_fisher",
                                       OrderType::Boat, OrderState::Idle, 1, canSkip, false);
    order->AddRequiredItem({Good("wheat"), 2});
    order->AddGiveItem({Good("coin"), 5});
    return order;
  }

  void Show(const Ref<IUiElementModel>& model) {
    Await(ShowElementCommand(model, true).Execute());
    RunFor(1s);
  }
};

// The castaway's popup waits for a pick; a delivered parcel is not picked, and the trade hands over the open one.
TEST_F(OrderPopupsTest, TheCastawaysPopupTradesThePickedOpenOrder) {
  const auto parcel = [this](OrderState state) {
    const auto order = New<BasicOrder>(Assets::Load<CustomerConfig>("Customers/boat_fisher"), "castaway",
                                       OrderType::Boat, state, 1, false, false);
    order->AddRequiredItem({Good("wheat"), 2});
    order->AddGiveItem({Good("coin"), 5});
    return order;
  };
  std::vector<Ref<IOrder>> orders{parcel(OrderState::Idle), parcel(OrderState::Completed)};
  std::vector<std::string> traded;
  const auto popup = New<LocationItemWithOrdersPopupModel>();
  popup->ClickClip = AssetReference::FromAddress("Sounds/Click");
  popup->TradeClip = AssetReference::FromAddress("Sounds/Coin");
  popup->GetOrders = [&orders] { return orders; };
  popup->CompleteOrder = [&](std::string id, Action, Action) { traded.push_back(std::move(id)); };
  Show(popup);
  const auto active = [](const char* part) {
    return Scene::Find(std::string("LocationItemWithOrdersPopupModel/") + part)->IsActiveInHierarchy();
  };
  EXPECT_TRUE(active("Pick"));
  EXPECT_FALSE(active("Done"));
  EXPECT_FALSE(active("Order"));

  const auto cards = Scene::Find("LocationItemWithOrdersPopupModel/Cards")->Children();
  ASSERT_EQ(cards.size(), 2u);
  cards[0]->GetComponent<Button>()->OnClick.Invoke();
  RunFor(1s);
  EXPECT_TRUE(active("Order"));
  EXPECT_FALSE(active("Pick"));
  cards[1]->GetComponent<Button>()->OnClick.Invoke();
  RunFor(1s);
  Player::Tap("LocationItemWithOrdersPopupModel/Order/Trade");
  RunFor(1s);
  EXPECT_EQ(traded, std::vector<std::string>{orders[0]->Id()}) << "the delivered parcel leaves the pick as it was";

  Await(HideElementCommand(popup).Execute());
  orders = {parcel(OrderState::Completed), parcel(OrderState::Completed)};
  Show(popup);
  EXPECT_TRUE(active("Done"));
  EXPECT_FALSE(active("Pick"));
  EXPECT_FALSE(active("Order"));
}

// The remove button skips only an order that may be skipped; the interface is the one to ask. Its first tap only asks,
// and the second skips.
TEST_F(OrderPopupsTest, ThePierSkipsOnlyAnOrderThatMayBeSkipped) {
  for (const bool canSkip : {false, true}) {
    const auto order = WheatOrder(canSkip);
    std::vector<std::string> skipped;
    const auto popup = New<PierPopupModel>();
    popup->GetOrders = [order] { return std::vector<Ref<IOrder>>{order}; };
    popup->SkipOder = [&](std::string id) { skipped.push_back(id); };
    popup->CanTrade = [] { return true; };
    Show(popup);
    Player::Tap("PierPopupModel/Body/Side/Open/Skip");
    RunFor(500ms);
    EXPECT_TRUE(skipped.empty()) << "can skip: " << canSkip;
    Player::Tap("PierPopupModel/Body/Side/Open/Skip");
    RunFor(500ms);
    EXPECT_EQ(skipped.size(), canSkip ? 1u : 0u) << "can skip: " << canSkip;
    Player::Tap("PierPopupModel/Close");
    RunFor(1s);
  }
}

// A boat that is away but past its time, or whose trip the pier does not know yet, shows no figure in place of a
// zero that waits; a time to it that becomes known is counted down, and the Trade comes back once it has tied up.
TEST_F(OrderPopupsTest, ThePiersBoatAwayShowsNoWaitingZero) {
  const auto order = WheatOrder(true);
  bool docked = false;
  TimeSpan toArrival = 40s;
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [order] { return std::vector<Ref<IOrder>>{order}; };
  popup->CanTrade = [&] { return docked; };
  popup->GetTimeToArrival = [&] { return toArrival; };
  Show(popup);
  const char* countdown = "PierPopupModel/Body/Side/Open/Arriving";
  Player::Expect(countdown);
  toArrival = TimeSpan::zero();
  RunFor(41s);
  Player::Expect(countdown);
  Player::ExpectNo("\"00:00\"");
  toArrival = 30s;
  RunFor(500ms);
  Player::Expect("\"00:29\"");
  toArrival = TimeSpan::zero();
  docked = true;
  RunFor(31s);
  Player::ExpectNo(countdown);
  Player::Expect("PierPopupModel/Body/Side/Open/Trade");
}

// The trade of an order hands its goods over once however often it is pressed while on its way; a trade that failed
// can be pressed again, and one that went through closes the popup.
TEST_F(OrderPopupsTest, ThePierHandsAnOrderOverOnceHoweverOftenItsTradeIsPressed) {
  const auto order = WheatOrder(true);
  std::vector<std::pair<Action, Action>> trades;
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [order] { return std::vector<Ref<IOrder>>{order}; };
  popup->CanTrade = [] { return true; };
  popup->CompleteOrder = [&](std::string, Action done, Action failed) { trades.emplace_back(done, failed); };
  Show(popup);
  const char* trade = "PierPopupModel/Body/Side/Open/Trade";
  Player::Tap(trade);
  Player::Tap(trade);
  ASSERT_EQ(trades.size(), 1u);
  trades.back().second();
  RunFor(500ms);
  Player::Tap(trade);
  Player::Tap(trade);
  ASSERT_EQ(trades.size(), 2u);
  trades.back().first();
  RunFor(1s);
  Player::ExpectNo("PierPopupModel");
}

// A filled order waits on its shelf for the boat to bring its pay: a tap on it says so and leaves the picked order.
TEST_F(OrderPopupsTest, AFilledOrderOnTheShelfSaysThatTheBoatBringsItsPay) {
  const auto filled = New<BasicOrder>(Assets::Load<CustomerConfig>("Customers/boat_fisher"), "boat_fisher",
                                      OrderType::Boat, OrderState::Completed, 1, true, false);
  filled->AddRequiredItem({Good("wheat"), 2});
  filled->AddGiveItem({Good("coin"), 5});
  const auto open = WheatOrder(true);
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [filled, open] { return std::vector<Ref<IOrder>>{filled, open}; };
  popup->CanTrade = [] { return true; };
  Show(popup);
  Player::ExpectNo("\"The boat brings the pay\"");
  Player::Tap("Slot");
  Player::Expect("\"The boat brings the pay\"");
  Player::Expect("PierPopupModel/Body/Side/Open/Trade");
  Player::Tap("Slot#2");
  RunFor(1s);
  Player::ExpectNo("\"The boat brings the pay\"");
}

// Each shelf slot as it is drawn: its customer's crate, with "*" where the picked frame shows; "?" where more than one
// customer shows at once, as a slot that was never set up does.
std::vector<std::string> SlotLooks() {
  std::vector<std::string> looks;
  for (const auto& slot : Scene::Find("PierPopupModel/Body/Dock/Slots")->Children()) {
    if (!slot->IsActiveInHierarchy()) continue;
    std::string look;
    for (const char* customer : {"Fisher", "Cook", "Sailor"}) {
      const auto shown = [&](const char* part) {
        const auto object = slot->Find(std::string(customer) + part);
        return object && object->IsActiveInHierarchy();
      };
      if (!shown("Face")) continue;
      look += look.empty() ? customer : "?";
      if (shown("Picked")) look += "*";
    }
    looks.push_back(look);
  }
  return looks;
}

// The pier hears of every order that comes and goes, of any giver, often several at once, as a boat's pay brings
// the next order in: through all of them the player's pick stays picked, each slot shows its own customer, and the
// trade hands over the order that shows as picked.
TEST_F(OrderPopupsTest, ThePierKeepsThePickAndEachSlotItsCustomerThroughOrdersComingAndGoing) {
  const auto order = [&](const char* customer) {
    const auto made = New<BasicOrder>(Assets::Load<CustomerConfig>(std::string("Customers/") + customer), customer,
                                      OrderType::Boat, OrderState::Idle, 1, true, false);
    made->AddRequiredItem({Good("wheat"), 2});
    made->AddGiveItem({Good("coin"), 5});
    return made;
  };
  std::vector<Ref<IOrder>> orders{order("boat_fisher"), order("boat_cook"), order("boat_sailor")};
  std::vector<std::string> traded;
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [&] { return orders; };
  popup->CanTrade = [] { return true; };
  popup->CompleteOrder = [&](std::string id, Action, Action failed) {
    traded.push_back(id);
    failed();
  };
  Show(popup);
  EXPECT_EQ(SlotLooks(), (std::vector<std::string>{"Fisher*", "Cook", "Sailor"}));
  Player::Tap("Slot#3");
  RunFor(500ms);
  ASSERT_EQ(SlotLooks(), (std::vector<std::string>{"Fisher", "Cook", "Sailor*"}));

  const auto& provider = *Session::Provider::Get<IOrdersProvider>();
  // One event alone, then several in one frame, then one while the slots of the last are still coming in.
  for (const int events : {1, 3}) {
    orders[0] = order("boat_cook");
    for (int i = 0; i < events; ++i) provider.OrderExchangedEvent.Invoke(orders[0]);
    RunFor(100ms);
    provider.OrderCreatedEvent.Invoke(orders[0]);
    RunFor(1s);
    EXPECT_EQ(SlotLooks(), (std::vector<std::string>{"Cook", "Cook", "Sailor*"})) << events << " events";
  }
  Player::Tap("PierPopupModel/Body/Side/Open/Trade");
  RunFor(500ms);
  EXPECT_EQ(traded, std::vector<std::string>{orders[2]->Id()});

  // The picked order gone, the first open one is picked in its place.
  orders[2] = order("boat_fisher");
  provider.OrderExchangedEvent.Invoke(orders[2]);
  RunFor(1s);
  EXPECT_EQ(SlotLooks(), (std::vector<std::string>{"Cook*", "Cook", "Fisher"}));
}

// An order that lists its experience before its coins still shows the coins first, as every other order does.
TEST_F(OrderPopupsTest, ThePierShowsAnOrdersCoinsBeforeItsExperience) {
  const auto order = New<BasicOrder>(Assets::Load<CustomerConfig>("Customers/boat_cook"), "boat_cook", OrderType::Boat,
                                     OrderState::Idle, 5, true, false);
  order->AddRequiredItem({Good("wheat"), 2});
  order->AddGiveItem({Good("xp"), 4});
  order->AddGiveItem({Good("coin"), 5});
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [order] { return std::vector<Ref<IOrder>>{order}; };
  popup->CanTrade = [] { return true; };
  Show(popup);
  std::vector<std::string> shown;
  for (const auto& row : Scene::Find("PierPopupModel/Body/Side/Open/Rewards")->Children())
    if (row->IsActiveInHierarchy())
      for (const auto& label : row->GetComponentsInChildren<TextLabel>()) shown.push_back(label->Text());
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4"}));
}

// The fair wind raises the pay shown while it blows, and once it has ended the pay shown drops back to the order's own,
// which is what the delivery then brings; a wind that starts with the popup open raises it again.
TEST_F(OrderPopupsTest, ThePiersPayFollowsTheFairWind) {
  const auto order = New<BasicOrder>(Assets::Load<CustomerConfig>("Customers/boat_fisher"), "boat_fisher",
                                     OrderType::Boat, OrderState::Idle, 5, true, false);
  order->AddRequiredItem({Good("wheat"), 2});
  order->AddGiveItem({Good("coin"), 88});
  order->AddGiveItem({Good("xp"), 68});
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [order] { return std::vector<Ref<IOrder>>{order}; };
  popup->CanTrade = [] { return true; };
  popup->BenefitBoosterKind = "boat_order_benefit";
  const auto shownPay = [] {
    std::vector<std::string> shown;
    for (const auto& row : Scene::Find("PierPopupModel/Body/Side/Open/Rewards")->Children())
      if (row->IsActiveInHierarchy())
        for (const auto& label : row->GetComponentsInChildren<TextLabel>()) shown.push_back(label->Text());
    return shown;
  };
  Await(ActivateTemporaryBoosterCommand{"booster_boat_benefit", "", 10s}.Execute());
  Show(popup);
  EXPECT_EQ(shownPay(), (std::vector<std::string>{"132", "102"}));
  RunFor(10s);
  EXPECT_EQ(shownPay(), (std::vector<std::string>{"88", "68"}));
  EXPECT_EQ(Await(OrderExtensions::GetCoinReward(order, "boat_order_benefit")), 88);
  Await(ActivateTemporaryBoosterCommand{"booster_boat_benefit", "", 10s}.Execute());
  RunFor(1s);
  EXPECT_EQ(shownPay(), (std::vector<std::string>{"132", "102"}));
}

// An order that pays no coins earns no beach tokens while the beach bar is open: its pays leave out the token of 0.
TEST_F(OrderPopupsTest, ThePierLeavesOutAPayOfNothing) {
  const auto order = New<BasicOrder>(Assets::Load<CustomerConfig>("Customers/boat_fisher"), "boat_fisher",
                                     OrderType::Boat, OrderState::Idle, 5, true, false);
  order->AddRequiredItem({Good("wheat"), 2});
  order->AddGiveItem({Good("diamond"), 5});
  order->AddGiveItem({Good("decoration_token"), 0});
  const auto popup = New<PierPopupModel>();
  popup->GetOrders = [order] { return std::vector<Ref<IOrder>>{order}; };
  popup->CanTrade = [] { return true; };
  Show(popup);
  std::vector<std::string> shown;
  for (const auto& row : Scene::Find("PierPopupModel/Body/Side/Open/Rewards")->Children())
    if (row->IsActiveInHierarchy())
      for (const auto& label : row->GetComponentsInChildren<TextLabel>()) shown.push_back(label->Text());
  EXPECT_EQ(shown, (std::vector<std::string>{"5"}));
}

// The tunnel's customer is sent away only when its order may be skipped, and only at a second tap: the first says what
// the second does, and a press elsewhere or a while without one asks again. Sending the goods closes the popup either
// way.
TEST_F(OrderPopupsTest, ACustomerIsSentAwayOnlyAtASecondTap) {
  enum class Between { Nothing, PressElsewhere, Wait };
  const struct {
    bool CanSkip;
    Between Between;
    int Skips;
  } cases[] = {{false, Between::Nothing, 0},
               {true, Between::Nothing, 1},
               {true, Between::PressElsewhere, 0},
               {true, Between::Wait, 0}};
  for (const auto& [canSkip, between, expectedSkips] : cases) {
    SCOPED_TRACE(testing::Message() << "can skip " << canSkip << ", between " << static_cast<int>(between));
    const auto order = WheatOrder(canSkip);
    int skips = 0;
    const auto popup = New<CustomerOrderPopupModel>();
    popup->GetOrder = [order] { return order; };
    popup->SkipOder = [&](std::string) { ++skips; };
    popup->CompleteOrder = [](std::string, Action, Action) {};
    Show(popup);
    Player::Tap("CustomerOrderPopupModel/Body/Order/Cancel");
    RunFor(1s);
    EXPECT_EQ(skips, 0);
    Player::Expect("CustomerOrderPopupModel");
    if (canSkip) Player::Expect("\"Tap again to send this customer away\"");
    if (between == Between::PressElsewhere) Player::Tap("CustomerOrderPopupModel/Body/Portrait/Name");
    if (between == Between::Wait) RunFor(ArmedPress::ARMED_FOR + 1s);
    if (between != Between::Nothing) Player::ExpectNo("\"Tap again to send this customer away\"");
    Player::Tap("CustomerOrderPopupModel/Body/Order/Cancel");
    RunFor(1s);
    EXPECT_EQ(skips, expectedSkips);
    if (skips == 0) Player::Tap("CustomerOrderPopupModel/Body/Order/Send");
    RunFor(1s);
    Player::ExpectNo("CustomerOrderPopupModel");
  }
}

// A box with nothing in it still closes at the second tap; one with tools waits until they have all landed.
TEST_F(OrderPopupsTest, TheToolBoxClosesOnceItsToolsHaveLanded) {
  for (const int tools : {0, 2}) {
    const auto box = New<GiveRewardsFromToolBoxPopupModel>();
    box->TitleLocalizationKey = "competition_win_tile";
    std::vector<Ref<IItemConsumableAttachment>> inside;
    for (const char* uid : {"plank", "bolt"})
      if (static_cast<int>(inside.size()) < tools) inside.push_back(New<ItemConsumableAttachment>(Good(uid), 2));
    box->PurchaseAttachments = AttachmentExtension::ToItemAttachments(inside);
    const Task<> pickedUp = box->PickUpPurchaseSource.emplace().GetTask();
    Show(box);
    Player::Tap("GiveRewardsFromToolBoxPopupModel");
    if (tools > 0) {
      Player::Tap("GiveRewardsFromToolBoxPopupModel");  // During the flights.
      RunFor(100ms);
      EXPECT_FALSE(pickedUp.IsDone());
    }
    RunFor(2s);
    Player::Tap("GiveRewardsFromToolBoxPopupModel");
    RunFor(1s);
    EXPECT_TRUE(pickedUp.IsSucceeded()) << tools << " tools";
    Player::ExpectNo("GiveRewardsFromToolBoxPopupModel");
  }
}

// What the box holds is granted before it opens, and its opener tells the counters once the box is picked up, as the
// pier does: the diamond counter keeps the old count while the box is shut and laid out, and while the tools fly, and
// follows as they land. A box that goes unopened is picked up as it goes, so that the counter never stays behind.
TEST_F(OrderPopupsTest, TheToolBoxDiamondsCountOnlyAsTheyLand) {
  const auto diamonds = [] {
    return Scene::Find("TownScreen/Diamonds/Count")->GetComponent<TextTarget>()->Label()->Text();
  };
  const auto grant = [&](int count) {
    const auto box = New<GiveRewardsFromToolBoxPopupModel>();
    box->TitleLocalizationKey = "competition_win_tile";
    box->PurchaseAttachments = AttachmentExtension::ToItemAttachments(
        std::vector<Ref<IItemConsumableAttachment>>{New<ItemConsumableAttachment>(Good("diamond"), count)});
    const ConsumableChanges changes = Await(
        AddConsumablesCommand{.Consumables = {{Good("diamond"), count}}, .SourceActionName = "test", .Silent = true}
            .Execute());
    box->PickUpPurchaseSource.emplace().GetTask().WhenDone(
        [changes] { Message::Other::UpdateConsumables::Publish(changes, ConsumableChangeReason{}); });
    return box;
  };
  RunFor(1s);
  const int before = ConsumableUtility::GetConsumableCount("diamond");
  const auto box = grant(3);
  Show(box);
  EXPECT_EQ(diamonds(), std::to_string(before));
  Player::Tap("GiveRewardsFromToolBoxPopupModel");
  RunFor(3s);
  EXPECT_EQ(diamonds(), std::to_string(before));
  Player::Tap("GiveRewardsFromToolBoxPopupModel");
  RunFor(100ms);
  EXPECT_EQ(diamonds(), std::to_string(before));
  RunFor(4s);
  Player::ExpectNo("GiveRewardsFromToolBoxPopupModel");
  EXPECT_EQ(diamonds(), std::to_string(before + 3));

  const auto unopened = grant(2);
  Show(unopened);
  EXPECT_EQ(diamonds(), std::to_string(before + 3));
  Await(HideElementCommand(unopened).Execute());
  RunFor(1s);
  EXPECT_EQ(diamonds(), std::to_string(before + 5));
}

// The tools laid out of the box name themselves while a finger holds one; a held tool closes nothing, and a tap on a
// tool goes on with the box as a tap beside it does.
TEST_F(OrderPopupsTest, TheToolBoxNamesAHeldTool) {
  const auto box = New<GiveRewardsFromToolBoxPopupModel>();
  box->TitleLocalizationKey = "competition_win_tile";
  box->PurchaseAttachments = AttachmentExtension::ToItemAttachments(std::vector<Ref<IItemConsumableAttachment>>{
      New<ItemConsumableAttachment>(Good("plank"), 2), New<ItemConsumableAttachment>(Good("bolt"), 3)});
  const Task<> pickedUp = box->PickUpPurchaseSource.emplace().GetTask();
  Show(box);
  Player::Tap("GiveRewardsFromToolBoxPopupModel");
  RunFor(3s);
  Player::ExpectNo("\"Plank\"");
  Player::Hold("Prize", 600ms, Player::Release::No);
  Player::Expect("\"Plank\"");
  Player::LetGo();
  RunFor(1s);
  Player::ExpectNo("\"Plank\"");
  EXPECT_FALSE(pickedUp.IsDone());
  Player::Hold("Prize#2", 600ms);
  RunFor(1s);
  EXPECT_FALSE(pickedUp.IsDone());
  Player::Tap("Prize");
  RunFor(1s);
  EXPECT_TRUE(pickedUp.IsSucceeded());
  Player::ExpectNo("GiveRewardsFromToolBoxPopupModel");
}

// A customer that no vehicle carries leaves the tunnel empty: nothing arrives, and a departure is over at once. A
// vehicle that has gone already (its order skipped, then replaced) drives in again unseen.
TEST_F(OrderPopupsTest, TheTunnelDrivesOnlyTheVehicleOfItsCustomer) {
  const auto tunnel = Assets::Load<SceneObject>("Views/tunnel")->Instantiate();
  const auto view = tunnel->GetComponent<TunnelView>();
  EXPECT_EQ(view->TunnelCustomerIds(), (std::vector<std::string>{"tunnel_bike", "tunnel_car"}));
  const auto car = tunnel->Find("Car");

  view->SetupCustomer("nobody");
  view->Arrive();
  bool departed = false;
  view->Depart([&] { departed = true; });
  EXPECT_TRUE(departed);
  EXPECT_FALSE(car->IsActiveSelf());

  view->SetupCustomer("tunnel_car");
  EXPECT_EQ(view->CurrentCustomerType(), TunnelCustomerType::Car);
  view->Arrive();
  RunFor(3s);
  EXPECT_TRUE(car->IsActiveSelf());
  EXPECT_NEAR(car->Position().X, tunnel->Find("Stop")->Position().X, 0.01);
  departed = false;
  view->Depart([&] { departed = true; });
  RunFor(3s);
  EXPECT_TRUE(departed);
  EXPECT_FALSE(car->IsActiveSelf());

  departed = false;
  view->Depart([&] { departed = true; });
  EXPECT_FALSE(car->IsActiveSelf());
  RunFor(3s);
  EXPECT_TRUE(departed);
  EXPECT_FALSE(car->IsActiveSelf());
}

}  // namespace
}  // namespace Tidewell
