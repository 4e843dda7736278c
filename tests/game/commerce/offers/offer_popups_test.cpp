#include "app/local_server_transport.h"
#include "engine/canvas/graphics/image.h"
#include "engine/device/device_info.h"
#include "engine/device/platform.h"
#include "engine/mobile/purchase_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/segmented/segmented_offer.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/model/complete_order_container.h"
#include "game/orders/orders_messages.h"
#include "game/orders/paddler/paddler_order_controller.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"
#include "game/services/native/open_link_command.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "game/ui/ui_messages.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// The starter pack's look, with a slot for diamonds, one through the store and a bonus; an everyday offer with a
// minute of last chance in another layer; and the piggy bank.
constexpr char CATALOGUE[] = R"(<data>
  <item id="starter" type="segmented_offer" duration="7200"><skin>starter_pack</skin>
    <chosenOfferPack><type>slots_new</type><uid>1</uid><slots>
      <offerSlot><uid>cheap</uid><buyLimit>1</buyLimit>
        <customPrice><entry><string>diamond</string><integer>5</integer></entry></customPrice>
        <consumables><entry><string>coin</string><integer>100</integer></entry></consumables></offerSlot>
      <offerSlot><uid>store</uid><realProductID>offer_slot_small</realProductID><buyLimit>1</buyLimit>
        <consumables><entry><string>diamond</string><integer>20</integer></entry></consumables></offerSlot></slots>
      <bonusPack><a><string>coin</string><integer>7</integer></a></bonusPack></chosenOfferPack></item>
  <item id="usual" type="segmented_offer" duration="3600"><skin>cascade</skin>
    <canShowLastChance>true</canShowLastChance><lastChanceDuration>60</lastChanceDuration>
    <lastChanceActiveTime>600</lastChanceActiveTime>
    <chosenOfferPack><type>cascad</type><uid>2</uid><slots>
      <offerSlot><uid>one</uid><realProductID>offer_slot_small</realProductID><buyLimit>1</buyLimit></offerSlot>
    </slots></chosenOfferPack></item>
  <item id="piggy" type="piggy_bank_offer" duration="86400"><skin>piggy_bank</skin>
    <chosenOfferPack><uid>3</uid><slots><offerSlot><realProductID>piggy_bank</realProductID></offerSlot></slots>
      <piggyBankOfferPackInfo><minHard>100</minHard><maxHard>500</maxHard><boatOrdersReward>50</boatOrdersReward>
        <rewardByCustomer><entry><string>granny</string><integer>7</integer></entry></rewardByCustomer>
      </piggyBankOfferPackInfo></chosenOfferPack></item></data>)";

class OfferPopupsTest : public ProfileTest {
protected:
  void StartWithOffers() {
    BeginGame();
    Server().Server().SetOffers(CATALOGUE);
    Server().SetPlayerState(Json::Parse(R"({"consumables": {"level": 2, "diamond": 50}})"));
    RunUntilLaunched();
    RunUntil([] { return Offers()->IsReady(); });
    Step(5);
  }

  static Ref<IOffersProvider> Offers() { return Session::Provider::Get<IOffersProvider>(); }
  template <class T = IOffer>
  static Ref<T> Offer(const std::string& uid) {
    const auto found = Offers()->Offers().find(uid);
    return found == Offers()->Offers().end() ? nullptr : As<T>(found->second);
  }
  // What the last-chance countdown of the open popup shows, as "mm:ss".
  static int LastChanceSeconds() {
    const std::string screen = DescribeScreen();
    const std::string key = "LastChance/Time/Text \"";
    const size_t at = screen.find(key);
    if (at == std::string::npos) return -1;
    const std::string text = screen.substr(at + key.size(), 5);
    return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
  }
  // The start popup of the offer that came first.
  static void CloseStartPopup() {
    Player::Expect("SlotsCustomOfferPopupModel/Close");
    Player::Wait(1s);
    Player::Tap("SlotsCustomOfferPopupModel/Close");
    Player::ExpectNo("SlotsCustomOfferPopupModel");
    Player::Wait(1s);  // Its close flow runs once it is gone.
  }
  static void PickUpBox() {
    Player::Tap("GiveRewardsFromBoxPopupModel");
    Player::Wait(2s);
    Player::Tap("GiveRewardsFromBoxPopupModel");
    Player::ExpectNo("GiveRewardsFromBoxPopupModel");
  }
  static void Earn(Ref<BaseOrderControllerData> giver, std::string customer = "sailor") {
    Message::Orders::RewardReceived::Publish(
        CompleteOrderContainer{.ControllerData = std::move(giver), .Customer = std::move(customer)});
  }
};

// The icons stand in layer order, the piggy bank's in its own place; a purchase of the custom look keeps the popup
// open, a second press meanwhile pays nothing, and the last slot leads to the bonus.
TEST_F(OfferPopupsTest, TheStarterLookSellsEachSlotOnceWithThePopupOpenAndEndsWithItsBonus) {
  StartWithOffers();
  ASSERT_TRUE(Offer("starter"));
  ASSERT_EQ(Offer("starter")->State(), OfferState::Started);
  ASSERT_EQ(Offer("usual")->State(), OfferState::Started);
  Player::Expect("SlotsCustomOfferPopupModel");
  // Two slots in a look of three cells: the spare cell is left out, not shown empty.
  Player::Expect("SlotsCustomOfferPopupModel/Body/Slots/Two");
  Player::ExpectNo("SlotsCustomOfferPopupModel/Body/Slots/Three");
  Player::Expect("TownScreen/Offers/List/starter_pack");
  Player::Expect("TownScreen/Offers/List/cascade");
  Player::Expect("TownScreen/Offers/PiggyBank/piggy_bank");
  // Points count from the bottom: the first layer stands highest.
  EXPECT_GT(LookFor("TownScreen/Offers/List/starter_pack/Button").Point.Y,
            LookFor("TownScreen/Offers/List/cascade/Button").Point.Y);

  const auto starter = Offer<SegmentedOffer>("starter");
  int tried = 0, bought = 0, completed = 0;
  const Subscription watchTried = Message::Offers::TriedPurchase::Subscribe([&] { ++tried; });
  const Subscription watchBought = Message::Offers::BoughtSlot::Subscribe([&] { ++bought; });
  const Subscription watchCompleted = Message::Offers::Completed::Subscribe([&] { ++completed; });
  const int diamonds = Count("diamond");
  const int coins = Count("coin");
  Player::Wait(1s);
  // The slot priced in diamonds asks first, and spends on the second tap.
  Player::Tap("SlotsCustomOfferPopupModel/Body/Slots/One/Buy");
  Player::Expect("\"Tap again to pay\"");
  EXPECT_EQ(tried, 0);
  EXPECT_EQ(Count("diamond"), diamonds);
  Player::Tap("SlotsCustomOfferPopupModel/Body/Slots/One/Buy");
  Player::Expect("GiveRewardsFromBoxPopupModel");
  EXPECT_TRUE(starter->IsPurchasing());
  // While the first purchase runs, another is refused at once and takes nothing.
  const auto again = starter->TryPurchaseSlot("cheap");
  ASSERT_TRUE(again.IsDone());
  EXPECT_FALSE(again.Result());
  PickUpBox();
  EXPECT_EQ(Count("diamond"), diamonds - 5);
  EXPECT_EQ(Count("coin"), coins + 100);
  EXPECT_EQ(tried, 1);
  EXPECT_EQ(bought, 1);
  Player::Expect("SlotsCustomOfferPopupModel/Body/Slots/One/Bought");

  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  Player::Tap("SlotsCustomOfferPopupModel/Body/Slots/Two/Buy");
  Player::Expect("GiveRewardsFromBoxPopupModel");
  PickUpBox();
  EXPECT_EQ(Count("diamond"), diamonds + 15);
  EXPECT_EQ(bought, 2);
  // All bought: the last box's close closes the popup, which grants the bonus and ends the offer.
  Player::Expect("GiveRewardsFromBoxPopupModel");
  PickUpBox();
  Player::ExpectNo("SlotsCustomOfferPopupModel");
  EXPECT_EQ(starter->State(), OfferState::Completed);
  EXPECT_EQ(completed, 1);
  Player::ExpectNo("TownScreen/Offers/List/starter_pack");
  EXPECT_EQ(SavedState()["offers"]["complete"]["starter"]["slots"]["store"]["state"], Json("complete"));
}

// The piggy bank's goods, bought while another purchase's box is open, show in their own box once that one has
// gone; before, the purchase waited for ever behind a box that was never shown.
// An armed price pays on the next tap only while the player stays with it: another purchase tried meanwhile, a tap
// beside or a few seconds gone, and the next tap asks again. Its hint leaves the goods that it buys in sight.
TEST_F(OfferPopupsTest, AnArmedDiamondPriceAsksAgainOnceThePlayerHasMovedOn) {
  StartWithOffers();
  Player::Expect("SlotsCustomOfferPopupModel");
  const int diamonds = Count("diamond");
  const std::string price = "SlotsCustomOfferPopupModel/Body/Slots/One/Buy";
  const auto armed = [&] { return price + "/Armed"; };
  Player::Wait(1s);
  Player::Tap(price);
  Player::Expect("\"Tap again to pay\"");
  // Points count from the bottom: the hint stands below the price, the goods above it.
  EXPECT_LT(LookFor("\"Tap again to pay\"").Point.Y, LookFor(price).Point.Y);

  PurchaseStore::ScriptNextAnswer(StoreAnswer::Cancel);
  Player::Tap("SlotsCustomOfferPopupModel/Body/Slots/Two/Buy");
  Player::Wait(2s);
  Player::ExpectNo(armed());
  Player::ExpectNo("\"Tap again to pay\"");
  Player::Tap(price);
  Player::Expect("\"Tap again to pay\"");
  EXPECT_EQ(Count("diamond"), diamonds);

  Player::Wait(ArmedPress::ARMED_FOR + 1s);
  Player::ExpectNo(armed());
  Player::Tap(price);
  Player::Expect(armed());
  Player::Tap("SlotsCustomOfferPopupModel/Body");
  Player::ExpectNo(armed());
  Player::Tap(price);
  EXPECT_EQ(Count("diamond"), diamonds);

  Player::Tap(price);
  Player::Expect("GiveRewardsFromBoxPopupModel");
  PickUpBox();
  EXPECT_EQ(Count("diamond"), diamonds - 5);
}

TEST_F(OfferPopupsTest, ABoughtOfferWaitsForAnOpenBoxBeforeShowingItsOwn) {
  StartWithOffers();
  CloseStartPopup();
  const auto other = New<GiveRewardsFromBoxPopupModel>();
  other->BoxAnimationName = "box_blue_active";
  Await(ShowElementCommand(other, true).Execute());
  const int diamonds = Count("diamond");
  const auto piggy = Offer("piggy");
  const Task<> bought =
      piggy->FinalizePurchase({{Await(ConsumableUtility::TryGetConsumableConfigByUid("diamond")), 100}}, "");
  RunFor(1s);
  // Until the box is picked up its goods are owed, for a start to list if the session ends first.
  const auto owed = [] { return Model<ICustomModel>()->Rewards()->TryGetCount("diamond").value_or(0); };
  EXPECT_EQ(Count("diamond"), diamonds);
  EXPECT_EQ(owed(), 100);
  Await(HideElementCommand(other).Execute());
  RunFor(1s);
  Player::Reach("GiveRewardsFromBoxPopupModel");
  EXPECT_FALSE(bought.IsDone());
  PickUpBox();
  RunFor(1s);
  ASSERT_TRUE(bought.IsDone());
  EXPECT_EQ(piggy->State(), OfferState::Completed);
  EXPECT_EQ(Count("diamond"), diamonds + 100);
  EXPECT_EQ(owed(), 0);
}

// An offer's box may wait long for the player, out of sight while he places a building or behind another box: the
// purchase is settled as its goods are owed, before the box, so the server holds them and the mark while the box
// waits, and a purchase begun meanwhile goes on at once rather than being refused as still under way.
TEST_F(OfferPopupsTest, AnOffersPurchaseIsSettledBeforeItsBoxSoTheNextNeedNotWaitForIt) {
  StartWithOffers();
  CloseStartPopup();
  const auto other = New<GiveRewardsFromBoxPopupModel>();
  other->BoxAnimationName = "box_blue_active";
  Await(ShowElementCommand(other, true).Execute());
  const int diamonds = Count("diamond");
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  const Task<bool> bought = Offer<SegmentedOffer>("starter")->TryPurchaseSlot("store");
  RunFor(5s);
  ASSERT_FALSE(bought.IsDone());
  const auto& slots = Offer<SegmentedOffer>("starter")->Slots();
  const auto slot = std::ranges::find(slots, std::string("store"), [](const auto& each) { return each->Uid; });
  ASSERT_NE(slot, slots.end());
  EXPECT_EQ((*slot)->BuyCount, 1);
  EXPECT_EQ(SavedState()["custom"]["onStartLevelupDrop"]["diamond"].As<int>(), 20);

  const auto journal = Session::Service::Get<IPurchaseRestoreService>();
  const auto diamond = Await(ConsumableUtility::TryGetConsumableConfigByUid("diamond"));
  const Task<std::string> next = journal->CreateConsumablesRecord("diamonds_tier1", {{diamond, 20}}, "bank", "pouch");
  RunFor(2s);
  ASSERT_TRUE(next.IsDone());
  journal->Clear(Await(next));

  Await(HideElementCommand(other).Execute());
  RunFor(1s);
  PickUpBox();
  RunFor(1s);
  ASSERT_TRUE(bought.IsDone());
  EXPECT_TRUE(Await(bought));
  EXPECT_EQ(Count("diamond"), diamonds + 20);
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), diamonds + 20);
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());
}

// A last chance counts its interval and a second; leaving asks first, and staying keeps the time left.
TEST_F(OfferPopupsTest, ALastChanceCountsItsOwnTimeAndStayingBringsBackWhatIsLeft) {
  StartWithOffers();
  CloseStartPopup();
  int closed = 0, pointed = 0;
  const Subscription watchClosed = Message::Offers::ClosedPopup::Subscribe([&] { ++closed; });
  const Subscription watchPointer = Message::Ui::Pointer::Simple::ShowUiElement::Subscribe(
      [&](const Message::Ui::Pointer::Simple::ShowUiElement& message) {
        if (message.ElementMark == "offer_panel_btn_cascade" && message.HideTimeout == 3) ++pointed;
      });
  Player::Tap("TownScreen/Offers/List/cascade/Button");
  Player::Expect("BaseCascadOfferPopupModel");
  Player::Tap("BaseCascadOfferPopupModel/Close");
  Player::ExpectNo("BaseCascadOfferPopupModel");
  Player::Wait(1s);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(pointed, 0);  // Only a popup that opened by itself points at its icon.

  RunFor(1h);
  Player::ExpectNo("TownScreen/Offers/List/cascade");
  Player::Expect("BaseCascadOfferPopupModel/Body/Timer/LastChance/Time/Text");
  // It opened with a minute and a second to run, and has just begun.
  EXPECT_EQ(closed, 1);
  EXPECT_GE(LastChanceSeconds(), 55);
  Player::Wait(20s);
  const int left = LastChanceSeconds();
  EXPECT_GE(left, 36);
  EXPECT_LE(left, 41);
  Player::Tap("BaseCascadOfferPopupModel/Close");
  Player::Expect("\"Leave this offer?");
  EXPECT_EQ(closed, 1);
  Player::Tap("LastChanceWarning/Cancel");
  Player::Expect("BaseCascadOfferPopupModel/Body/Timer/LastChance/Time/Text");
  EXPECT_LE(LastChanceSeconds(), left);
  EXPECT_GE(LastChanceSeconds(), left - 2);
  Player::Tap("BaseCascadOfferPopupModel/Close");
  Player::Tap("LastChanceWarning/Ok");
  Player::ExpectNo("BaseCascadOfferPopupModel");
  Player::Wait(1s);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(Offer("usual")->NeedToShowLastChance());
}

// The piggy bank fills by the order's giver or customer up to its cap, says when it passes its minimum and its cap,
// shows its fill on its icon and in its popup, and breaks for as many real diamonds.
TEST_F(OfferPopupsTest, ThePiggyBankFillsUpToItsCapAndBreaksForThatManyDiamonds) {
  StartWithOffers();
  CloseStartPopup();
  const auto piggy = Offer<PiggyBankOffer>("piggy");
  ASSERT_TRUE(piggy);
  EXPECT_EQ(piggy->GetPiggyBankState(), PiggyBankState::NotStarted);
  std::vector<std::pair<uint32_t, uint32_t>> earned;
  int reachedMin = 0, reachedMax = 0;
  const Subscription watchEarned =
      Message::Offers::PiggyBank::Earned::Subscribe([&](const Message::Offers::PiggyBank::Earned& message) {
        earned.push_back({message.Amount, message.ClampedAmount});
      });
  const Subscription watchMin = Message::Offers::PiggyBank::ReachedMin::Subscribe([&] { ++reachedMin; });
  const Subscription watchMax = Message::Offers::PiggyBank::ReachedMax::Subscribe([&] { ++reachedMax; });

  Earn(New<PaddlerOrderControllerData>());  // Not a giver that fills it.
  Earn(New<PaddlerOrderControllerData>(), "granny");
  Step(5);
  EXPECT_EQ(Count("piggy_bank_diamond"), 7);
  EXPECT_EQ(piggy->GetPiggyBankState(), PiggyBankState::Insufficient);
  SetCount("piggy_bank_diamond", 95);
  Earn(New<BoatOrdersControllerData>());
  Step(5);
  EXPECT_EQ(Count("piggy_bank_diamond"), 145);
  EXPECT_EQ(piggy->GetPiggyBankState(), PiggyBankState::Sufficient);
  EXPECT_EQ(reachedMin, 1);
  SetCount("piggy_bank_diamond", 480);
  Earn(New<BoatOrdersControllerData>());
  Step(5);
  EXPECT_EQ(Count("piggy_bank_diamond"), 500);
  EXPECT_EQ(earned.back(), (std::pair<uint32_t, uint32_t>{50, 20}));
  EXPECT_EQ(reachedMax, 1);
  EXPECT_EQ(piggy->GetPiggyBankState(), PiggyBankState::Full);
  Player::Expect("TownScreen/Offers/PiggyBank/piggy_bank/FullNote");
  Player::Expect("TownScreen/Offers/PiggyBank/piggy_bank/Button/Full");
  Player::Wait(5s);
  Player::ExpectNo("TownScreen/Offers/PiggyBank/piggy_bank/FullNote");
  Earn(New<BoatOrdersControllerData>());  // No room: nothing, and nothing said.
  Step(5);
  EXPECT_EQ(earned.size(), 3u);

  Player::Tap("TownScreen/Offers/PiggyBank/piggy_bank/Button");
  Player::Expect("PiggyBankOfferPopupModel");
  Player::Expect("PiggyBankOfferPopupModel/Body/Texts/Full");
  Player::Tap("PiggyBankOfferPopupModel/Body/Info");
  Player::Expect("\"+50\"");
  // Each row shows what it adds with the diamond that the popup counts in.
  const auto held = Scene::Find("PiggyBankOfferPopupModel/Body/Held");
  for (const char* row : {"Boat", "Beach", "Tunnel"}) {
    const auto shown = Scene::Find(std::string("PiggyBankOfferPopupModel/Body/InfoPanel/") + row);
    EXPECT_EQ(shown->Find("Icon")->GetComponent<Image>()->ShownSprite(),
              held->Find("Icon")->GetComponent<Image>()->ShownSprite())
        << row;
  }
  Player::Tap("PiggyBankOfferPopupModel/Body/InfoPanel/Back");
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  const int before = Count("diamond");
  Player::Tap("PiggyBankOfferPopupModel/Body/Buy");
  Player::Expect("GiveRewardsFromBoxPopupModel");
  PickUpBox();
  EXPECT_EQ(Count("diamond"), before + 500);
  EXPECT_EQ(piggy->State(), OfferState::Completed);
  Player::ExpectNo("PiggyBankOfferPopupModel");
  Earn(New<BoatOrdersControllerData>());
  Step(5);
  EXPECT_EQ(earned.size(), 3u);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

using CrossPromoTest = OfferPopupsTest;

// Going to the other game accepts the offer at once; the link, with the offer's config and the device's advertising
// id in it, opens when the attribution SDK has answered.
TEST_F(CrossPromoTest, GoCompletesTheOfferAndOpensTheLinkWithTheAdvertisingId) {
  BeginGame();
  Server().Server().SetOffers(R"(<data><item id="promo" type="cross_promo"><skin>cross_promo</skin></item></data>)");
  Server().SetPlayerState(Json::Parse(R"({"consumables": {"level": 2}})"));
  RunUntilLaunched();
  RunUntil([] { return Offers()->IsReady(); });
  Step(5);
  const auto promo = Offer("promo");
  ASSERT_TRUE(promo);
  Player::Expect("CrossPromoOfferPopupModel/Body/Go");
  Player::Wait(1s);
  const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
  desktop->OpenedUrls.clear();
  Player::Tap("CrossPromoOfferPopupModel/Body/Go");
  EXPECT_EQ(promo->State(), OfferState::Completed);
  Player::ExpectNo("CrossPromoOfferPopupModel");
  Step(5);
  ASSERT_EQ(desktop->OpenedUrls.size(), 1u);
  const std::string expected = "https://tidewell.local/cross/an?offer=" + EscapeUrlComponent(promo->Config()->Uid()) +
                               "&adid=" + EscapeUrlComponent(DeviceInfo::Current().UniqueId);
  EXPECT_EQ(desktop->OpenedUrls.front(), expected);
  // An id is one value of the query, whatever it holds: its ":" and "&" are escaped, its letters stay.
  for (const auto& [id, escaped] :
       std::vector<std::pair<std::string, std::string>>{{"an:c4ca4238", "an%3Ac4ca4238"},
                                                        {"a&adid=b", "a%26adid%3Db"},
                                                        {"two words/?#", "two%20words%2F%3F%23"},
                                                        {"Käse-1.x_~", "K%C3%A4se-1.x_~"},
                                                        {"", ""}})
    EXPECT_EQ(EscapeUrlComponent(id), escaped) << id;
  EXPECT_FALSE(DeviceInfo::Current().UniqueId.empty());
  EXPECT_FALSE(promo->Config()->Uid().empty());
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

using LeftColumnOfferTest = OfferPopupsTest;

// The invitation stands in the left column and not among the offers' icons; a tap opens it again, and once it is
// accepted its icon goes.
TEST_F(LeftColumnOfferTest, TheInvitationStandsInTheLeftColumnUntilItEnds) {
  BeginGame();
  Server().Server().SetOffers(R"(<data><item id="promo" type="cross_promo"><skin>cross_promo</skin></item></data>)");
  Server().SetPlayerState(Json::Parse(R"({"consumables": {"level": 2}})"));
  RunUntilLaunched();
  RunUntil([] { return Offers()->IsReady(); });
  Step(5);
  Player::Expect("CrossPromoOfferPopupModel/Close");
  Player::Wait(1s);
  Player::Tap("CrossPromoOfferPopupModel/Close");
  Player::ExpectNo("CrossPromoOfferPopupModel");
  Player::Expect("TemporaryIcons/CrossPromoIcon/Button");
  Player::ExpectNo("Offers/List/CrossPromoIcon");
  EXPECT_EQ(DescribeScreen().find("offer_panel_btn_cross_promo"), std::string::npos);

  Player::Tap("TemporaryIcons/CrossPromoIcon/Button");
  Player::Expect("CrossPromoOfferPopupModel/Body/Go");
  Player::Wait(1s);
  Player::Tap("CrossPromoOfferPopupModel/Body/Go");
  Player::ExpectNo("CrossPromoOfferPopupModel");
  Step(5);
  Player::ExpectNo("TemporaryIcons/CrossPromoIcon");
}

}  // namespace
}  // namespace Tidewell
