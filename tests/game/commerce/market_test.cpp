/*
 * Checks the market from its price arithmetic up to its popup: what goods cost and pay, how counts
 * and slot limits are picked, how slots are bought, sold, renewed and saved. The config cases
 * build small configs from JSON without starting a game, while the market cases start one, act on
 * the session's market provider, move the game clock on and compare balances, slots, saved state
 * and published events. Order matters in them: a balance is set before the action that spends it,
 * and a listener subscribes before the events it counts. Later cases hold the shipped content to
 * its balance rules, read a legacy slot list, tie the goods to the pier's orders and drive the
 * popup through its buttons.
 */
#include <algorithm>
#include <set>

#include "base/async/when.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/track_entry.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_config.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/market/market_model.h"
#include "game/commerce/market/market_popup.h"
#include "game/commerce/market/market_slot.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/order.h"
#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/items_test.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// With the slot price, the slot rows and the goods that a market needs to load, where the case leaves them out.
Ref<MarketConfig> ConfigFrom(const std::string& json) {
  // The caller passes the members without their outer braces, and at least one of them, because a
  // comma already stands after the type.
  Json config = Json::Parse(R"({"$type": "MarketConfig", )" + json + "}");
  if (!config.Contains("_slotsPrice")) config.Set("_slotsPrice", Json::Parse("[10]"));
  if (Json* groups = config.Find("_groups"))
    for (Json& group : groups->Items()) {
      if (!group.Contains("_slots")) group.Set("_slots", Json::Parse(R"([{"_currentSlots": 0, "_maxSlots": 6}])"));
      if (!group.Contains("_consumables")) group.Set("_consumables", Json::Parse(R"([{"_uid": "wheat"}])"));
      // A good without a reference gets one made from its uid, so wheat becomes Consumables/wheat.
      // A reference that the case gives is kept.
      for (Json& good : group.Find("_consumables")->Items())
        if (!good.Contains("_consumableReference"))
          good.Set("_consumableReference", "Consumables/" + good["_uid"].As<std::string>());
    }
  return Cast<MarketConfig>(LoadStored(config));
}

using MarketConfigTest = EngineTest;

// Egg stands in both groups and is paid by the first: 7 * 3 * 0.5 = 10.5, rounded to 11, where the
// second group would give 18.9. Milk is only in the second: 10 * 2 * 0.9 = 18.
TEST_F(MarketConfigTest, TheMarketPaysByTheFirstGroupThatListsAGoodAndAtLeastACoinAPiece) {
  const auto config = ConfigFrom(R"("_sellPriceBaseMultiplier": 0.3, "_groups": [
    { "_sellMultiplier": 0.5, "_consumables": [{ "_uid": "egg" }] },
    { "_sellMultiplier": 0.9, "_consumables": [{ "_uid": "egg" }, { "_uid": "milk" }] }])");
  struct Case {
    std::string Uid;
    int SellPrice, Count, Expected;
  };
  // Wheat is in no group, so the base multiplier pays it: 10 * 3 * 0.3 = 9. Five wheat at a price
  // of 1 would come to 1.5, but the floor of a coin a piece lifts that to 5. A count of 0 makes
  // the floor 0 too, so nothing is paid.
  for (const auto& [uid, sellPrice, count, expected] :
       {Case{"egg", 7, 3, 11}, Case{"wheat", 1, 5, 5}, Case{"egg", 7, 0, 0}, Case{"milk", 10, 2, 18},
        Case{"wheat", 10, 3, 9}})
    EXPECT_EQ(config->GetSellPrice(uid, sellPrice, count), expected) << uid << " x" << count;
  // A half goes up. Rounding halves to the even number would give 10 here and change the egg price
  // above.
  EXPECT_EQ(MarketConfig::Round(10.5f), 11);
  EXPECT_EQ(MarketConfig::Round(10.49f), 10);
}

TEST_F(MarketConfigTest, CountsComeFromTheHighestLevelRowReachedAndTheUpperEndIsNeverDrawn) {
  // The rows are out of level order on purpose, and two share level 10, so the result can't depend
  // on a sorted list.
  const auto config = ConfigFrom(R"("_groups": [{ "_consumables": [
    { "_uid": "wheat", "_min": 5, "_max": 6, "_levelCountsMod": [
      { "_level": 20, "_min": 40, "_max": 40 }, { "_level": 10, "_min": 20, "_max": 21 },
      { "_level": 10, "_min": 30, "_max": 31 }] },
    { "_uid": "corn", "_min": 5, "_max": 5 }] }])");
  // The count is drawn at random, so one call could miss a wrong upper end by luck; twenty draws
  // make that unlikely.
  for (int draw = 0; draw < 20; ++draw) {
    EXPECT_EQ(config->GetMaxCountById("wheat", 9), 5);
    // Level 15 reaches both rows of level 10 and the first listed wins: the range 20 to 21 can
    // only give 20, while the second row would give 30.
    EXPECT_EQ(config->GetMaxCountById("wheat", 15), 20);
    EXPECT_EQ(config->GetMaxCountById("wheat", 25), 40);
    // Equal ends leave no number below the upper one, and the lower end is returned then, as for
    // wheat at level 25.
    EXPECT_EQ(config->GetMaxCountById("corn", 1), 5);
  }
  // A good that no group lists counts as 0 rather than failing.
  EXPECT_EQ(config->GetMaxCountById("milk", 10), 0);
}

TEST_F(MarketConfigTest, OnlyTheListedKindKeepsItsLastPieceAndSlotRowsGoByThreshold) {
  const auto crops = ConfigFrom(R"("_notLastSaleItem": { "_flags": 1 })");
  EXPECT_FALSE(crops->CanSaleLastItem(ItemConsumableKind::Crop()));
  // A kind is held back only if it shares a flag with the listed ones. Kind 2 shares none with
  // flag 1, and the empty kind has no flag to share.
  EXPECT_TRUE(crops->CanSaleLastItem(ItemConsumableKind(2)));
  EXPECT_TRUE(crops->CanSaleLastItem(ItemConsumableKind()));
  EXPECT_TRUE(ConfigFrom(R"("_slotsCountDefault": 6)")->CanSaleLastItem(ItemConsumableKind::Crop()));

  const auto slots = ConfigFrom(R"("_groups": [{ "_slots": [
    { "_currentSlots": 0, "_maxSlots": 2 }, { "_currentSlots": 8, "_maxSlots": 4 }, { "_currentSlots": 8, "_maxSlots": 9 }] }])");
  // The row with the highest threshold not above the asked number applies, and the first of equal
  // ones wins. Six reaches only the row at 0, so 2; nine reaches both rows at 8, so 4 and not 9.
  EXPECT_EQ(slots->Groups()[0].GetMaxSlotsByCurrentSlots(6), 2);
  EXPECT_EQ(slots->Groups()[0].GetMaxSlotsByCurrentSlots(9), 4);
  // Content of such a group does not load; one made in code still finds no row.
  MarketConsumableGroup late;
  // Six is below the only threshold of 7, so there is no row to return, and the lookup throws
  // instead of inventing a limit.
  late._slots = {{._currentSlots = 7, ._maxSlots = 1}};
  EXPECT_THROW(late.GetMaxSlotsByCurrentSlots(6), std::out_of_range);
  // A part that is not a number is skipped, and its neighbours are still read.
  EXPECT_EQ(MarketConfig::ParseIntArrayByString("1,x,3"), (std::vector<int>{1, 3}));
}

// Shared lookups for the cases that run a whole game. They ask the session or the saved state anew
// on each call, so they stay valid after a restart, whereas a slot held from before it belongs to
// the old session.
class MarketTest : public ProfileTest {
protected:
  static Ref<INewMarketProvider> Market() { return Session::Provider::Get<INewMarketProvider>(); }
  static std::vector<Ref<MarketSlot>> Slots() { return Market()->Slots(); }
  // Passes over bought slots, since those can't be bought again, and returns null if no slot has
  // that currency, so the result is checked before use.
  static Ref<MarketSlot> FirstSlotIn(const std::string& currency) {
    for (const auto& slot : Slots())
      if (slot->Price().ItemConsumableConfig->Uid() == currency && !slot->IsBought()) return slot;
    return nullptr;
  }
  Ref<ItemConsumableConfig> ConfigOf(const std::string& uid) {
    return Await(ConsumableUtility::TryGetConsumableConfigByUid(uid));
  }
  // Writes each slot as uid and count, such as eggx3, in slot order, so that two stocks compare as
  // plain lists and a mismatch prints readably.
  static std::vector<std::string> Goods() {
    std::vector<std::string> goods;
    for (const auto& slot : Slots())
      goods.push_back(slot->Goods().ItemConsumableConfig->Uid() + "x" + std::to_string(slot->Goods().Count));
    return goods;
  }
  Json StoredSlots() { return SavedState()["market"]["slots"]; }
};

TEST_F(MarketTest, ANewPlayerFindsSixSlotsSavedAndBoughtOnesReadSoldAfterARestart) {
  StartGame();
  ASSERT_EQ(Slots().size(), 6u);
  EXPECT_EQ(Market()->GetBuySlotPrice().Count, 5);
  const Json stored = StoredSlots();
  ASSERT_EQ(stored.Size(), 6u);
  EXPECT_EQ(stored.Items()[0]["special"].As<bool>(), false);
  // The saved record has a fixed order of keys, and the currency comes first.
  EXPECT_EQ(std::string(stored.Items()[0].Members()[0].Key), "currency");

  const auto slot = FirstSlotIn("coin");
  ASSERT_TRUE(slot);
  const std::string good = slot->Goods().ItemConsumableConfig->Uid();
  SetCount("coin", 1000);
  // Taken before the purchase, because the player may already own some of this good.
  const int had = Count(good);
  EXPECT_TRUE(Await(Market()->TryBuyItem(slot, {})));
  EXPECT_EQ(Count("coin"), 1000 - slot->Price().Count);
  // The coins are gone as soon as the purchase completes, but the goods are checked only after two
  // seconds, which gives them time to arrive.
  RunFor(2s);
  EXPECT_EQ(Count(good), had + slot->Goods().Count);
  // A slot sells once; the second try answers false instead of charging again.
  EXPECT_FALSE(Await(Market()->TryBuyItem(slot, {})));

  SetCount("diamond", 100);
  const auto [bought, extra] = Await(Market()->TryBuySlot());
  EXPECT_TRUE(bought);
  EXPECT_EQ(Count("diamond"), 95);
  // The next slot has its own price: the first extra one cost 5 diamonds, leaving 95 of 100, and
  // the one after it costs 10.
  EXPECT_EQ(Market()->GetBuySlotPrice().Count, 10);
  const auto goods = Goods();

  // Ten minutes is well short of the hourly renewal, so the same goods must come back from the
  // save, including those of the seventh slot and the mark on the bought one.
  RestartGame(10min);
  ASSERT_EQ(Slots().size(), 7u);
  EXPECT_EQ(Goods(), goods);
  EXPECT_EQ(std::ranges::count_if(Slots(), [](const auto& each) { return each->IsBought(); }), 1);
  EXPECT_EQ(StoredSlots().Size(), 7u);
}

// Seven slots before and after show that a renewal replaces goods but does not take back a slot
// paid for with diamonds.
TEST_F(MarketTest, TheHourRenewsTheGoodsKeepsTheBoughtSlotsAndAnnouncesIt) {
  StartGame();
  SetCount("diamond", 100);
  Await(Market()->TryBuySlot());
  std::vector<std::string> events;
  const auto heard = Message::Other::Event::Subscribe([&](const Message::Other::Event& event) {
    if (event.EventName.starts_with("MarketEvent.")) events.push_back(event.EventName);
  });
  const DateTime before = Market()->GetRefreshTime();
  // Two seconds past the hour, so the renewal has surely run. The next one is then about 59
  // minutes 58 seconds away, hence the bound of 59 minutes below.
  RunFor(1h + 2s);
  // TIME tells that the hour ran out and REFRESH that the goods changed; a restock paid for early
  // sends only the second.
  EXPECT_EQ(events, (std::vector<std::string>{"MarketEvent.TIME", "MarketEvent.REFRESH"}));
  EXPECT_EQ(Slots().size(), 7u);
  EXPECT_GT(Market()->GetRefreshTime(), before);
  EXPECT_GT(Market()->RefreshLeftTime(), 59min);
}

// The cart leaves the stall once: hidden and shown again on its way, it drives on rather than start over from the
// stall.
TEST_F(MarketTest, TheStallsCartLeavesOnceThoughItIsHiddenAndShownOnItsWay) {
  StartGame();
  const Ref<SceneObject> cart = Assets::Load<SceneObject>("Market/Cart")->Instantiate();
  const auto animation = cart->GetComponent<SkeletonAnimation>();
  RunFor(1s);
  const float driven = animation->State()->GetCurrent(0)->TrackTime();
  ASSERT_GT(driven, 0.5f);
  cart->SetActive(false);
  cart->SetActive(true);
  // An animation started over would stand near 0.1 seconds here, well below the time of more than
  // 0.5 reached before the cart was hidden.
  RunFor(100ms);
  EXPECT_GT(animation->State()->GetCurrent(0)->TrackTime(), driven);
  RunFor(3s);
  // At the end of its way the cart removes itself; nothing in the case destroys it.
  EXPECT_FALSE(cart->IsAlive());
}

TEST_F(MarketTest, ARenewalThatFellDueWhileAwayIsAnnouncedOnceTheQuestsHaveLoaded) {
  StartGame();
  std::vector<std::string> events;
  StopGame();
  RestartEngine(2h);
  BeginGame();
  // Subscribed before the launch finishes, so that an announcement made during it would be counted
  // as well.
  const auto heard = Message::Other::Event::Subscribe([&](const Message::Other::Event& event) {
    if (event.EventName.starts_with("MarketEvent.")) events.push_back(event.EventName);
  });
  RunUntilLaunched();
  EXPECT_EQ(Slots().size(), 6u);
  EXPECT_GT(Market()->GetRefreshTime(), ITimeService::Now());
  Message::Quest::QuestsProviderLoadedMessage::Publish();
  // The second message stands for quests that report loading again. The renewal was already
  // announced, so the list must still hold one pair of events.
  Message::Quest::QuestsProviderLoadedMessage::Publish();
  EXPECT_EQ(events, (std::vector<std::string>{"MarketEvent.TIME", "MarketEvent.REFRESH"}));
}

TEST_F(MarketTest, AStoredSlotThatNoLongerLoadsRenewsTheGoodsAndKeepsTheCount) {
  StartGame();
  // Copies the first slot to the end, which makes seven, and then gives the first a uid that no
  // content has. The save now holds one slot that can't load among six that can.
  UpdateModelCommand<INewMarketModel>([](const auto& model) {
    auto slots = model->GetSlots();
    slots.push_back(slots.front());
    slots.front().ConsumableUid = "long_gone";
    model->SetSlots(slots);
  })
      .Execute()
      .Forget();
  // One minute is too short for the hourly renewal, so new goods can only come from the slot that
  // failed to load. It is dropped without an error, and the seven slots the player had are all
  // filled again.
  RestartGame(1min);
  EXPECT_EQ(TakeErrors(), 0);
  ASSERT_EQ(Slots().size(), 7u);
  for (const auto& slot : Slots()) EXPECT_TRUE(slot->Goods().ItemConsumableConfig);
}

TEST_F(MarketTest, SellingPaysHalfTheWorthAnnouncesItInOrderAndKeepsTheLastCrop) {
  StartGame();
  const auto wheat = ConfigOf("wheat");
  const auto bread = ConfigOf("bread");
  SetCount("wheat", 5);
  SetCount("bread", 2);
  const int coins = Count("coin");
  std::vector<std::string> heard;
  const auto events = Message::Other::Event::Subscribe([&](const auto& event) {
    if (event.EventName.starts_with("MarketEvent.")) heard.push_back(event.EventName);
  });
  const auto collect = Message::Market::Collect::Subscribe([&](const auto&) { heard.push_back("Collect"); });
  std::optional<int> rest;
  const auto market = Message::Market::MarketEvent::Subscribe([&](const auto& event) {
    heard.push_back("MarketEvent");
    rest = event.Data.Rest;
  });

  // Half of what four wheat are worth, at the price that the content gives them.
  const int half = wheat->SellPrice() * 4 / 2;
  EXPECT_EQ(Market()->GetSalePrice(wheat, 4), half);
  // Selling all five wheat would leave none to plant, so the sale is refused whole: no count
  // changes and no event is sent.
  Await(Market()->SaleItem(wheat, 5, {}));
  EXPECT_EQ(Count("wheat"), 5);
  EXPECT_TRUE(heard.empty());
  Await(Market()->SaleItem(wheat, 4, {}));
  RunFor(2s);
  EXPECT_EQ(Count("wheat"), 1);
  EXPECT_EQ(Count("coin"), coins + half);
  EXPECT_EQ(rest, 1);
  // CREATED opens the sale and COLLECT closes it, with the two typed messages between them. The
  // typed event also carries the rest, here 5 - 4 = 1.
  EXPECT_EQ(heard, (std::vector<std::string>{"MarketEvent.CREATED", "Collect", "MarketEvent", "MarketEvent.COLLECT"}));
  EXPECT_EQ(Market()->LastSaleItem(), wheat);

  // Bread is not of the kind that keeps its last piece, so it sells down to 0.
  Await(Market()->SaleItem(bread, 2, {}));
  EXPECT_EQ(Count("bread"), 0);
  RestartGame();
  // The last item sold lives only in the session and is not saved, so it is empty after a restart.
  EXPECT_FALSE(Market()->LastSaleItem());
}

// The spend of the first press waits in the bank for diamonds; a second press meanwhile is refused at once.
TEST_F(MarketTest, APressWhileTheSamePurchaseIsUnderWayIsRefusedAndTheClosedBankTakesNothing) {
  StartGame();
  // One diamond is less than either the slot's 5 or the restock's 3, so both purchases below have
  // to go through the bank.
  SetCount("diamond", 1);
  const auto first = Market()->TryBuySlot();
  RunFor(1s);
  ASSERT_FALSE(first.IsDone());
  const auto second = Market()->TryBuySlot();
  ASSERT_TRUE(second.IsDone());
  EXPECT_FALSE(second.Result().first);
  Player::Tap("OfferBankPopupModel/Close");
  RunUntil([&] { return first.IsDone(); });
  // Closing the bank cancels the waiting purchase rather than completing it with a refusal, so the
  // caller awaits a cancellation here.
  EXPECT_TRUE(Await(WasCancelled(first)));
  EXPECT_EQ(Count("diamond"), 1);
  EXPECT_EQ(Slots().size(), 6u);

  const auto speedUp = Market()->SpeedUp();
  RunFor(1s);
  ASSERT_FALSE(speedUp.IsDone());
  EXPECT_TRUE(Market()->SpeedUp().IsDone());
  Player::Tap("OfferBankPopupModel/Close");
  RunUntil([&] { return speedUp.IsDone(); });
  EXPECT_EQ(Count("diamond"), 1);
  // The guard against a second press has to be let go once the first ends, even by a cancelled
  // payment. This new press is under way again; with the guard still held it would be done at
  // once.
  EXPECT_FALSE(Market()->SpeedUp().IsDone());
}

// The hour may renew the goods while the player is in the bank for the restock's diamonds: then nothing is charged.
TEST_F(MarketTest, ARestockThatFallsDueWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  StartGame();
  SetCount("diamond", 1);
  const auto speedUp = Market()->SpeedUp();
  Player::Reach("OfferBankPopupModel");
  // Read after the bank has opened, so the renewal that follows is known to fall while the payment
  // waits.
  const DateTime renewed = Market()->GetRefreshTime();
  RunFor(1h + 2s);
  ASSERT_GT(Market()->GetRefreshTime(), renewed);
  const DateTime next = Market()->GetRefreshTime();
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 1);
  RunUntil([&] { return speedUp.IsDone(); });
  // The speed-up finds its restock already done and ends without another. Had it gone on, it would
  // have set a new refresh time.
  EXPECT_EQ(Market()->GetRefreshTime(), next);
}

TEST_F(MarketTest, AnEarlyRestockCostsDiamondsOrABoosterAndTheTimeBoosterHalvesTheWait) {
  StartGame();
  SetCount("diamond", 10);
  std::vector<std::string> events;
  const auto heard = Message::Other::Event::Subscribe([&](const Message::Other::Event& event) {
    if (event.EventName.starts_with("MarketEvent.")) events.push_back(event.EventName);
  });
  Await(Market()->SpeedUp());
  // The restock costs 3 diamonds, 10 - 3 = 7, and that balance has to hold through the booster
  // restocks that follow.
  EXPECT_EQ(Count("diamond"), 7);
  EXPECT_EQ(events, (std::vector<std::string>{"MarketEvent.REFRESH"}));

  Await(Market()->SpeedUpByBooster());
  // Without a booster in stock the call does nothing: no event and no fall back to diamonds. With
  // one added, the same call restocks and uses it up.
  EXPECT_EQ(events.size(), 1u);
  Await(AddConsumableBoostersCommand{.BoosterUid = "booster_market_refresh", .Count = 1, .Source = "test"}.Execute());
  Await(Market()->SpeedUpByBooster());
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(Await(GetConsumableBoostersCommand{"booster_market_refresh"}.Execute()).Count, 0);
  EXPECT_EQ(Count("diamond"), 7);

  Await(ActivateTemporaryBoosterCommand{.BoosterUid = "booster_market_refresh_time", .Source = "test"}.Execute());
  Step(2);
  // Half of the hour is 30 minutes; a minute on both sides leaves room for the time the calls
  // take.
  EXPECT_LT(Market()->RefreshLeftTime(), 31min);
  EXPECT_GT(Market()->RefreshLeftTime(), 29min);
}

// A market model that leads nowhere reads as a fresh market and keeps nothing, rather than failing.
TEST(MarketModelTest, AModelWithNoPipeReadsEmptyAndWritesNothing) {
  // The null pipe leaves the model without a place to store to, so each setter below has no effect
  // and each getter returns its default.
  const auto model = Cast<INewMarketModel>(NestedModels::OfState().CreateOne("market", "market", nullptr));
  ASSERT_TRUE(model);
  model->SetLastRefreshTime(5);
  model->SetBriefCompleted(true);
  model->SetAlready(true);
  model->SetSlots({INewMarketModel::Slot{.ConsumableUid = "egg"}});
  EXPECT_EQ(model->GetLastRefreshTime(), 0u);
  EXPECT_FALSE(model->BriefCompleted());
  EXPECT_FALSE(model->Already());
  EXPECT_TRUE(model->GetSlots().empty());
}

TEST_F(MarketTest, TheOlderOrdersArrayKeepsItsFreeSlotsAndTheLegacyRootKeysGo) {
  // An order is an array of item, amount, cost and end time. An empty array is a free slot, and so
  // is an entry that is no array, such as the 7, which keeps the positions of the others.
  StartWithState(R"({"globalMarketOrders": [1], "globalMarketRefreshTime": 5,
    "locations": {"town": {"market_orders": [[], ["egg", 3, 12, 1000], 7]}}})");
  EXPECT_FALSE(SavedState().Contains("globalMarketOrders"));
  EXPECT_FALSE(SavedState().Contains("globalMarketRefreshTime"));

  const auto model = Model<IMarketOrdersModel>();
  auto orders = model->Orders();
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_FALSE(orders[0]);
  ASSERT_TRUE(orders[1]);
  EXPECT_EQ(orders[1]->Item, "egg");
  EXPECT_EQ(orders[1]->Cost, 12);
  EXPECT_EQ(orders[1]->EndTime.UnixSeconds(), 1000);
  EXPECT_FALSE(orders[2]);
  // An order without an item is written as a free slot, so clearing the name frees the second
  // place without moving the third.
  orders[1]->Item.clear();
  orders[2] = MarketOrderModel{.EndTime = DateTime::FromUnixSeconds(5), .Item = "milk", .Amount = 1, .Cost = 4};
  model->SetOrders(orders);
  EXPECT_EQ(SavedState()["locations"]["town"]["market_orders"].ToText(), R"([[],[],["milk",1,4,5]])");
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

using MarketContentTest = ProfileTest;

// No round trip through the market or an order makes coins, and every group can always fill its slots.
TEST_F(MarketContentTest, TheShippedMarketKeepsItsBalanceAtEveryLevel) {
  StartGame();
  const auto config = Await(LoadConfigCommand<MarketConfig>(AssetUid("Market/Config")).Execute());
  constexpr int LAST_LEVEL = 15;
  // A group that sells for coins must ask at least this many times a good's worth, so goods bought
  // there can't be handed to an order at a profit.
  constexpr float HIGHEST_ORDER_FACTOR = 1.5f;
  ASSERT_FALSE(config->SlotsPrice().empty());
  ASSERT_FALSE(config->Groups().empty());
  EXPECT_LE(config->SellPriceBaseMultiplier(), 0.5f);
  EXPECT_LE(config->SlotsCountDefault(), config->SlotsCountMax());
  const auto coin = Global::Config::Consumable::GetCoinConfig();
  for (size_t index = 0; index < config->Groups().size(); ++index) {
    const auto& group = config->Groups()[index];
    SCOPED_TRACE("group " + std::to_string(index));
    EXPECT_LE(group.SellMultiplier(), 0.5f);
    EXPECT_LE(group.PriceMultiplierMin(), group.PriceMultiplierMax());
    // The lookup throws if no row reaches the number, so a first row set above the default count
    // would break the market of a new player.
    EXPECT_NO_THROW(group.GetMaxSlotsByCurrentSlots(config->SlotsCountDefault()));
    const auto currency = Await(LoadConfigCommand<ItemConsumableConfig>(group.CurrencyReference()).Execute());
    const bool inCoins = currency->Uid() == coin->Uid();
    if (inCoins) EXPECT_GE(group.PriceMultiplierMin(), HIGHEST_ORDER_FACTOR);
    for (int level = 1; level <= LAST_LEVEL; ++level)
      EXPECT_FALSE(group.GetConsumablesByLevel(level).empty()) << "level " << level;
    for (const auto& good : group.Consumables()) {
      SCOPED_TRACE(good.Uid());
      const auto item = Await(LoadConfigCommand<ItemConsumableConfig>(good._consumableReference).Execute());
      EXPECT_EQ(item->Uid(), good.Uid());
      // At a price of 1 the floor of a coin a piece would pay the whole worth. From 2 on, half the
      // worth is at least a coin, and the floor no longer raises it.
      EXPECT_GE(item->SellPrice(), 2);
      std::vector<std::pair<int, int>> ranges{{good._min, good._max}};
      for (const auto& row : good._levelCountsMod) ranges.emplace_back(row._min, row._max);
      for (const auto& [lowest, highest] : ranges) {
        EXPECT_LE(lowest, highest);
        EXPECT_GE(lowest, 1);
        if (!inCoins) continue;
        // Walks the counts that can be drawn: the upper end is left out, unless both ends are
        // equal. So 3 to 6 gives 3, 4 and 5, and 40 to 40 gives 40.
        for (int count = lowest; count <= std::max(lowest, highest - 1); ++count) {
          // The cast cuts the fraction, which gives the lowest price the player could pay. Three
          // pieces worth 7 cost at least 21 * 1.5 = 31, while selling them at half pays 11.
          const int cheapest = static_cast<int>(group.PriceMultiplierMin() * float(item->SellPrice() * count));
          EXPECT_GE(cheapest, config->GetSellPrice(*item, count)) << "x" << count;
        }
      }
    }
  }
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

using MarketMigrationTest = ProfileTest;

// A legacy list of slots reads in the current record's shape, and writes and removes as a plain array.
TEST_F(MarketMigrationTest, TheSlotsOverriderReadsWritesAndRemovesALegacyList) {
  StartWithState(
      R"({"oldMarket": [{"currency": "coin", "consumable": "egg", "sold": true, "price": 12, "number": 3}]})");
  const auto overrider = Cast<IValueOverrider>(LoadStored(Json::Parse(R"({"$type": "MarketSlotsValueOverrider"})")));
  const OverriddenValue place{
      .LegacyPath = "oldMarket", .CurrentPath = "market.slots", .Pipe = ProfileServiceUtility::Service()->Pipe()};
  // The legacy entry has no special flag; reading through the slot type adds it as false and puts
  // the keys in the record's order.
  const auto read = overrider->Read(place, typeid(std::vector<INewMarketModel::Slot>));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToText(),
            R"([{"currency":"coin","special":false,"consumable":"egg","sold":true,"price":12,"number":3}])");
  // A path that holds nothing reads as an empty list, not as null, so the caller need not tell the
  // two apart.
  EXPECT_EQ(overrider->Read({.LegacyPath = "nothing", .Pipe = place.Pipe}, typeid(Json))->ToText(), "[]");

  // Writing goes to the legacy path and stores the value as given, without filling in the keys
  // that reading would add.
  overrider->Write(place, PipeValue::Of(Json::Parse(R"([{"currency": "diamond"}])")));
  EXPECT_EQ(Pipe().Read<Json>("oldMarket").ToText(), R"([{"currency":"diamond"}])");
  overrider->Remove(place);
  EXPECT_FALSE(Pipe().IsPathExist("oldMarket"));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

class MarketPierTest : public ItemsTest {};

// With every slot asked of the pier, the goods are what its open orders need, in the market's own counts.
TEST_F(MarketPierTest, TheBoatsOpenOrdersBringTheirGoodsToTheStall) {
  // Replaced before the game starts, so that the session loads this config. Its only listed good
  // is wheat, with a range of 3 to 4 that can only give 3.
  SetContent("commerce/market/Market/Config.json", R"({ "$type": "MarketConfig", "_slotsCountDefault": 6,
    "_slotsCountMax": 9, "_refreshTime": 3600, "_slotsPrice": [5], "_sellPriceBaseMultiplier": 0.5,
    "_groups": [{ "_defaultCurrencyReference": "Consumables/coin", "_defaultPriceMultiplierMin": 1.5,
      "_defaultPriceMultiplierMax": 1.5, "_slots": [{ "_currentSlots": 0, "_maxSlots": 6 }],
      "_consumables": [{ "_uid": "wheat", "_consumableReference": "Consumables/wheat", "_level": 1, "_min": 3, "_max": 4 }],
      "_sellMultiplier": 0.5, "_getNeedConsumablesFrom": "orders_boat", "_needConsumablesPercent": 1 }] })");
  StartGame();
  std::set<std::string> needed;
  // Free places and finished orders are left out, since they need no goods.
  for (const auto& order : Item("wooden_pier")->Model()->Orders())
    if (order && !order->Complete)
      for (const auto& [uid, count] : order->Req) needed.insert(uid);
  ASSERT_FALSE(needed.empty());
  const auto market = Session::Provider::Get<INewMarketProvider>();
  // Restocks after the orders were read, so the slots compared below are filled while those orders
  // are open.
  Await(market->SpeedUp());
  for (const auto& slot : market->Slots()) {
    const std::string uid = slot->Goods().ItemConsumableConfig->Uid();
    EXPECT_TRUE(needed.contains(uid)) << uid;
    if (uid == "wheat") EXPECT_EQ(slot->Goods().Count, 3);
  }
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

class MarketPopupTest : public ProfileTest {};

// A restock that the bank could not pay for leaves the popup as it was: its grid and buttons come back.
TEST_F(MarketPopupTest, ClosingTheBankAfterARestockTakesNothingAndTheGridComesBack) {
  StartGame();
  // Dialogs may cover the screen when the game starts and would take the taps meant for the
  // market. The limit of 8 ends the loop if one never closes.
  for (int taps = 0; taps < 8 && LookFor("DialogPopupModel").IsVisible; ++taps) {
    Player::Tap("DialogPopupModel");
    Player::Wait(400ms);
  }
  SetCount("diamond", 1);
  Await(ShowNewMarketPopupCommand().Execute());
  Player::Expect("NewMarketPopupModel/Body/Footer/SpeedUp");
  Player::Tap("NewMarketPopupModel/Body/Footer/SpeedUp");
  // The second tap comes while the first restock is waiting and must not open another bank,
  // because a single Close has to be enough below.
  Player::Tap("NewMarketPopupModel/Body/Footer/SpeedUp");
  Player::Expect("OfferBankPopupModel/Close");
  Player::Tap("OfferBankPopupModel/Close");
  Player::ExpectNo("OfferBankPopupModel");
  Player::Wait(500ms);
  Player::ExpectNo("NewMarketPopupModel/Body/Spinner");
  Player::Expect("NewMarketPopupModel/Body/Goods/Viewport/Items/Cell");
  Player::Expect("NewMarketPopupModel/Body/Footer/SpeedUp");
  EXPECT_EQ(Count("diamond"), 1);
}

}  // namespace
}  // namespace Tidewell
