/*
 * Publishes the messages of the game's features and checks the analytics events that our own
 * backend receives for them. The fixture starts a farm in the town, lets the start-up reports pass
 * and remembers how many there were; a test then publishes, and Arrived lets game time run and
 * picks out the new events of one type. Most checks compare the ordered list of an event's own
 * keys, so they fail when a key is added, lost or moved, as well as when a value is wrong. The
 * tests share no events, but within one test earlier events stay visible until Consume is called.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "game/analytics/events/start_screen_event_type.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/market/market_event_type.h"
#include "game/commerce/market/market_messages.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/cups/daily_boat_messages.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/orders/beach/beach_event_type.h"
#include "game/orders/beach/beach_order_controller.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/orders_messages.h"
#include "game/orders/tunnel/tunnel_orders_controller.h"
#include "game/profile/state/state_messages.h"
#include "game/rate_us/rate_us_close_reason.h"
#include "game/rate_us/rate_us_messages.h"
#include "game/services/ab_tests/ab_test_start_messages.h"
#include "game/ui/ui_messages.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

using Keys = std::vector<std::string>;

// The features' reports as our own backend receives them, from a farm in the town.
class FeatureAnalyticsTest : public ProfileTest {
protected:
  // The base set-up must run before a state can be started. The level of 5 and energy of 40 are
  // known values that tests can look for, and the count at the end keeps the start-up events out
  // of Arrived.
  void SetUp() override {
    ProfileTest::SetUp();
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 5, "energy": 40}})");
    RunFor(10s);
    _seen = Intake().size();
  }

  // A copy of the whole intake in the order in which the server lists it, which is what lets _seen
  // work as a position in it.
  std::vector<Json> Intake() {
    std::vector<Json> events;
    for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(AnalyticsServer::Intake))
      events.push_back(record.Event);
    return events;
  }

  // What arrived since the start, or since the last Consume, of that type.
  std::vector<Json> Arrived(const std::string& type) {
    // The wait is built in, so a test can publish and ask at once. _seen is not moved: several
    // types can be asked for one after another, and asking twice for the same type returns the
    // earlier events again.
    RunFor(10s);
    const std::vector<Json> all = Intake();
    std::vector<Json> events;
    for (size_t index = _seen; index < all.size(); ++index)
      if (all[index]["type"] == Json(type)) events.push_back(all[index]);
    return events;
  }

  // The wait comes first, so that events still under way are counted as seen and do not turn up in
  // the next Arrived.
  void Consume() {
    RunFor(10s);
    _seen = Intake().size();
  }

  // The event's own keys, up to the first of the fields that every record carries.
  static Keys OwnKeys(const Json& event) {
    // Relies on "type" being the first of the common fields and on members keeping their order. An
    // event without a type would give back its whole list of keys.
    Keys keys;
    for (const JsonMember& member : event.Members()) {
      if (member.Key == "type") break;
      keys.push_back(member.Key);
    }
    return keys;
  }

  static void ExpectCommonFields(const Json& event) {
    for (const char* key : {"userId", "level", "xp", "sandBox", "cheater"})
      EXPECT_TRUE(event.Contains(key)) << key << " missing in " << event.ToText();
    // Being present is not enough for this one: the test farm must not be reported as a sandbox.
    EXPECT_EQ(event["sandBox"], Json(false));
  }

  // Index of the first event in the intake that has not been consumed. It stays valid because the
  // tests only ever see that list grow.
  size_t _seen = 0;
};

TEST_F(FeatureAnalyticsTest, CurrencyChangesSayWhichWayTheyWentAndItemChangesCarryTheirStorage) {
  const auto coin = Global::Config::Consumable::GetCoinConfig()->Uid();
  // The sign of the amount picks the event: +120 becomes "earn" and -5 becomes "spent", each with
  // the amount under a key of that name. The third message, with amount 0 and subtype "none",
  // produces neither.
  Message::State::ConsumableSet::Publish(ConsumableSetContainer{
      .Subtype = "order", .ChangeType = coin, .Amount = 120, .Item = "pier", .Value = 620, .LocationVersion = -3});
  Message::State::ConsumableSet::Publish(ConsumableSetContainer{
      .Subtype = "", .ChangeType = "diamond", .Amount = -5, .FreeDiamonds = 3, .BoughtDiamonds = 2, .Value = 45});
  Message::State::ConsumableSet::Publish(ConsumableSetContainer{.Subtype = "none", .ChangeType = coin, .Amount = 0});

  const auto earned = Arrived("earn");
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(OwnKeys(earned[0]),
            (Keys{"earn_amount", "loc_version", "locationUID", "earn_type", "value", "subtype", "item"}));
  EXPECT_EQ(earned[0]["earn_amount"], Json(120));
  // The version -3 was published; a negative one goes out as 0.
  EXPECT_EQ(earned[0]["loc_version"], Json(0));
  EXPECT_EQ(earned[0]["earn_type"], Json(coin));
  EXPECT_EQ(earned[0]["locationUID"], Json("town"));
  ExpectCommonFields(earned[0]);

  const auto spent = Arrived("spent");
  ASSERT_EQ(spent.size(), 1u);
  // In the town a loss names no quest; an empty reason is still written.
  EXPECT_EQ(OwnKeys(spent[0]), (Keys{"spent_amount", "loc_version", "free_diamonds", "bought_diamonds", "locationUID",
                                     "spent_type", "value", "subtype"}));
  // The diamond goes by the name "gems" in the report, while the coin above keeps its uid.
  EXPECT_EQ(spent[0]["spent_type"], Json("gems"));
  EXPECT_EQ(spent[0]["subtype"], Json(""));

  Consume();
  Message::State::ItemsSet::Publish(ItemsSetContainer{
      .Item = "wheat", .Act = "harvest", .Object = "field", .Amount = 2, .LocationUid = "town", .Storage = "silo"});
  // Unlike a currency, an item change of 0 is still reported, and as "spent". The blank location
  // is left out, but the empty storage is written, because it has been set.
  Message::State::ItemsSet::Publish(ItemsSetContainer{.Item = "wheat", .Amount = 0, .LocationUid = " ", .Storage = ""});
  // A consumable that is no item has no storage to name.
  const auto level = Assets::Load<ConsumableConfig>("Consumables/level");
  ItemsSetContainer ofLevel = Await(level->LoadItemsEventDataContainer());
  // An unset storage is something else than an empty one: the third event below has no storage
  // key, while the second has it.
  EXPECT_FALSE(ofLevel.Storage);
  // The container loaded from the config does not describe a change yet, so the item and the
  // amount are filled in by hand.
  ofLevel.Item = "level";
  ofLevel.Amount = 1;
  Message::State::ItemsSet::Publish(ofLevel);
  const auto items = Arrived("items");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(OwnKeys(items[0]),
            (Keys{"subtype", "amount", "loc_version", "loc_num", "locationUID", "item", "storage", "act", "object"}));
  EXPECT_EQ(items[0]["subtype"], Json("earn"));
  EXPECT_EQ(OwnKeys(items[1]), (Keys{"subtype", "amount", "loc_version", "loc_num", "item", "storage"}));
  EXPECT_EQ(items[1]["subtype"], Json("spent"));
  EXPECT_EQ(OwnKeys(items[2]), (Keys{"subtype", "amount", "loc_version", "loc_num", "item"}));
}

// Every trip makes the level's provider anew: what the reports carry after one is the player's level and experience as
// they stand, not as they stood when the first town was left.
TEST_F(FeatureAnalyticsTest, AfterATripAndHomeTheReportsCarryTheLevelAndExperienceAsTheyStand) {
  const auto coin = Global::Config::Consumable::GetCoinConfig()->Uid();
  // Makes the reports look up the first town's provider before the trip. Without this, a provider
  // kept from that town could not be told from a fresh one.
  Message::State::ConsumableSet::Publish(ConsumableSetContainer{.Subtype = "order", .ChangeType = coin, .Amount = 1});
  ASSERT_EQ(Arrived("earn").size(), 1u) << "the first town's provider was found";
  for (const char* place : {"location_1", "town"}) {
    const auto [started, handler] = Await(LoadLocationCommand(place).Execute());
    ASSERT_TRUE(started) << place;
    // The command returns once loading has begun. The handler is awaited so that the next trip
    // does not start from a half-loaded place.
    Await(handler->WaitCompletion());
  }
  RunFor(5s);
  // Changes the experience after the return, so a report still reading the first provider would
  // carry a total that is 7 too low.
  SetCount("xp", Count("xp") + 7);
  RunFor(1s);
  // Drops the "earn" event from before the trip; otherwise the next Arrived would return two.
  Consume();

  Message::State::ConsumableSet::Publish(ConsumableSetContainer{.Subtype = "order", .ChangeType = coin, .Amount = 1});
  const auto earned = Arrived("earn");
  ASSERT_EQ(earned.size(), 1u);
  // Fetched only now, since a provider taken before the trip would itself be the old one.
  const auto levels = Session::Provider::Get<IUserLevelProvider>();
  EXPECT_EQ(earned[0]["level"], Json(levels->LevelCount()));
  EXPECT_EQ(earned[0]["xp"], Json(levels->TotalExperience()));
}

TEST_F(FeatureAnalyticsTest, BoostersReportTheirFormAndTheirEffect) {
  const auto countable = Assets::Load<ConsumableBoosterConfig>("Consumables/booster_speedup");
  const auto temporary = Assets::Load<TemporaryBoosterConfig>("Boosters/booster_storage");
  // Three messages make five events: one for the booster added, three for the activation
  // (received, used, effect replaced) and one for the end.
  Message::Booster::Added::Publish(countable, "cheat");
  Message::Booster::Activated::Publish(temporary, "shop", BoosterEffect{.EndTime = 5000, .Strength = 1.5f}, true);
  Message::Booster::End::Publish("storage_boost", BoosterEffect{.EndTime = 5000, .Strength = 1.5f},
                                 TemporaryBoosterEndReason::RunOut);
  const auto events = Arrived("booster");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(OwnKeys(events[0]), (Keys{"subtype", "from", "name", "duration_type"}));
  EXPECT_EQ(events[0]["duration_type"], Json("instant"));
  EXPECT_EQ(events[1]["subtype"], Json("booster_received"));
  // The temporary booster has a time beside its duration type. The countable one above is
  // "instant" and has none.
  EXPECT_EQ(OwnKeys(events[1]), (Keys{"subtype", "from", "name", "duration_type", "time"}));
  EXPECT_EQ(events[2]["subtype"], Json("booster_used"));
  EXPECT_EQ(events[3]["subtype"], Json("booster_effect_replace"));
  // The true passed to Activated is reported as an effect being replaced, with the strength under
  // "power" and the end time as given.
  EXPECT_EQ(OwnKeys(events[3]), (Keys{"subtype", "from", "name", "power", "end_time"}));
  EXPECT_EQ(events[3]["end_time"], Json(5000));
  EXPECT_EQ(events[4]["subtype"], Json("booster_effect_end"));
  EXPECT_EQ(events[4]["from"], Json("timeout"));
}

// A job tells how much of its product it gave; one named for no good it yields (a wild tree's apples, a chest) tells no
// amount and says nothing of it, while one whose own yield names the good but gave none of it says so.
TEST_F(FeatureAnalyticsTest, AJobTellsTheAmountOfItsProductWhenItYieldsOne) {
  const auto items = Session::Provider::Get<ILocationItemsProvider>()->GetLocationItems();
  ASSERT_FALSE(items.empty());
  // Which building it is does not matter to the checks; the production message just needs a real
  // one from the town.
  const auto building = items.front()->Model();
  const auto apples = Assets::Load<ContractConfig>("Contracts/apple");
  const auto wildApples = Assets::Load<ContractConfig>("Contracts/wild_apples");
  // Both jobs finish without attachments, so an amount can come only from what the contract itself
  // yields.
  for (const auto& contract : {apples, wildApples})
    Message::Contract::ProductionEvent::Publish(ProductionEventType::Finished, building, contract,
                                                Ref<AttachmentContainer>());
  Message::Contract::ProductionEvent::Publish(ProductionEventType::Taken, building, apples, New<AttachmentContainer>());
  const auto events = Arrived("production");
  ASSERT_EQ(events.size(), 3u);
  // Three is the yield of the apple contract. The message had no amount in it.
  EXPECT_EQ(events[0]["amount"], Json(3));
  EXPECT_FALSE(events[1].Contains("amount"));
  EXPECT_FALSE(events[2].Contains("amount"));
  EXPECT_FALSE(WasLogged("product wild_apples"));
  // The third message brought an attachment container with nothing in it: the yield is known,
  // holds no apples, and this is logged. The wild apples name no good to look for and stay quiet.
  EXPECT_TRUE(WasLogged("product apple missed"));
}

TEST_F(FeatureAnalyticsTest, TheBankAddsTheCountOfWhatIsBoughtAndAFailureItsReason) {
  Message::Bank::Interactions::BuyClick::Publish("energy", "energy_pack", 30);
  // Same product and slot, first failed and then bought. The reason is passed both times, but it
  // is reported only with the failure.
  Message::Bank::BuyComplete::Publish(BankBuyResult{"diamond", "gems_pack", 80, false, "cancelled"});
  Message::Bank::BuyComplete::Publish(BankBuyResult{"diamond", "gems_pack", 80, true, "ignored"});
  Message::Bank::Interactions::SwitchUi::Publish(false, "diamond");
  const auto events = Arrived("bank");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(OwnKeys(events[0]), (Keys{"subtype", "gems", "coins", "energy", "product_id", "slot_amount"}));
  // 40 is what the farm owns, set in SetUp, not the 30 on sale, which goes out as slot_amount. The
  // diamond purchases need no such extra key, since gems are in each bank event already.
  EXPECT_EQ(events[0]["energy"], Json(40));
  EXPECT_EQ(OwnKeys(events[1]), (Keys{"subtype", "gems", "coins", "product_id", "slot_amount", "reason"}));
  EXPECT_EQ(events[1]["subtype"], Json("failed"));
  EXPECT_EQ(OwnKeys(events[2]), (Keys{"subtype", "gems", "coins", "product_id", "slot_amount"}));
  EXPECT_EQ(OwnKeys(events[3]), (Keys{"subtype", "gems", "coins"}));
  // The false in SwitchUi means that the bank was closed, and it is reported as its own subtype.
  EXPECT_EQ(events[3]["subtype"], Json("close"));
}

TEST_F(FeatureAnalyticsTest, MarketBeachCupsAndOrdersNameWhatHappened) {
  // The count left over is unset and the player's name is blank, so "rest" and "player" are
  // missing. The next message sets both and gets both keys.
  Message::Market::MarketEvent::Publish(MarketEventContainer{MarketEventType::BuyFromPlayer, "wheat", 10, 2, {}, " "});
  Message::Market::MarketEvent::Publish(MarketEventContainer{MarketEventType::Add, "wheat", 10, 2, 3, "Ann"});
  const auto market = Arrived("market");
  ASSERT_EQ(market.size(), 2u);
  // The name in the report differs from the one in the code: BuyFromPlayer goes out as
  // "buy_from_friend".
  EXPECT_EQ(market[0]["subtype"], Json("buy_from_friend"));
  EXPECT_EQ(OwnKeys(market[0]), (Keys{"subtype", "coins", "amount", "resource"}));
  EXPECT_EQ(OwnKeys(market[1]), (Keys{"subtype", "coins", "amount", "resource", "rest", "player"}));

  Message::Other::BeachEvent::Publish(BeachEventType::Arrival, "beach_customer", std::nullopt);
  Message::Other::BeachEvent::Publish(BeachEventType::Away, "beach_customer", true);
  const auto beach = Arrived("beach");
  ASSERT_EQ(beach.size(), 2u);
  // An arrival has no outcome yet, so "finished" is left out instead of being sent as false.
  EXPECT_EQ(OwnKeys(beach[0]), (Keys{"subtype", "customer_id"}));
  EXPECT_EQ(beach[1]["finished"], Json(true));

  Message::DailyBoat::CupOpened::Publish(3u);
  // A missing reward still makes an event, with nothing but its subtype.
  Message::DailyBoat::RewardReceived::Publish(nullptr);
  const auto cups = Arrived("daily_gift");
  ASSERT_EQ(cups.size(), 2u);
  EXPECT_EQ(OwnKeys(cups[0]), (Keys{"subtype", "number"}));
  EXPECT_EQ(OwnKeys(cups[1]), (Keys{"subtype"}));

  // The giver's class names the order; the tunnel is asked before the boat.
  const auto coin = Global::Config::Consumable::GetCoinConfig();
  const auto xp = Global::Config::Consumable::GetExperienceConfig();
  // The rewards are told apart by their config, not by their place in the list: coin 120 becomes
  // order_coins and experience 15 becomes order_xp.
  Message::Orders::RewardReceived::Publish(
      CompleteOrderContainer{New<BoatOrdersControllerData>(), {{coin, 120}, {xp, 15}}, "captain", 2});
  Message::Orders::RewardReceived::Publish(CompleteOrderContainer{New<TunnelOrdersControllerData>(), {{coin, 5}}});
  const auto orders = Arrived("order");
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(OwnKeys(orders[0]), (Keys{"subtype", "order_xp", "order_coins", "customer", "order_index"}));
  EXPECT_EQ(orders[0]["order_xp"], Json(15));
  EXPECT_EQ(orders[0]["order_coins"], Json(120));
  EXPECT_EQ(orders[1]["subtype"], Json("tunnel"));
  // The experience key is written even though this order paid coins only, whereas the customer and
  // the index, which were not given, are left out.
  EXPECT_EQ(OwnKeys(orders[1]), (Keys{"subtype", "order_xp", "order_coins"}));
}

TEST_F(FeatureAnalyticsTest, LevelsPromptsScreensAndCohorts) {
  // Both levels are reported to our backend. They differ at the attribution, where 15 has a token
  // and 12 must leave no trace.
  Message::UserLevel::Increased::Publish(12, LevelUpContainer{.XpLeft = 3, .Gems = 2, .Coins = 40});
  Message::UserLevel::Increased::Publish(15, LevelUpContainer{});
  const auto levels = Arrived("level_up");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(OwnKeys(levels[0]), (Keys{"subtype", "gems", "coins", "xp_left"}));
  // Only a tracked level reaches the attribution service.
  RunFor(5s);
  int tokens = 0;
  for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(AnalyticsServer::Attribution)) {
    EXPECT_NE(record.Event["token"], Json("tw7l12"));
    // The comparison is a bool and adds 1 for each match, so the sum is the number of events sent
    // under that token.
    tokens += record.Event["token"] == Json("tw7l15");
  }
  EXPECT_EQ(tokens, 1);

  // A server refresh marks the next close only.
  Message::RateUs::LevelUp::Publish(15);
  Message::RateUs::ServerUpdate::Publish();
  Message::RateUs::ClosePopup::Publish(RateUsCloseReason::Five);
  // The second close follows with no server refresh in between. It shows that the mark was used up
  // by the first one.
  Message::RateUs::ClosePopup::Publish(RateUsCloseReason::ClickOut);
  // The level-up of 15 above asked for the prompt itself already.
  auto rate = Arrived("rate_us");
  ASSERT_GE(rate.size(), 4u);
  // Keeps the last four events, those of the four messages above, and drops what the earlier
  // level-up caused.
  rate.erase(rate.begin(), rate.end() - 4);
  EXPECT_EQ(OwnKeys(rate[0]), (Keys{"subtype", "openreason", "is_server"}));
  EXPECT_EQ(rate[0]["openreason"], Json("level_complete"));
  EXPECT_EQ(rate[1]["subtype"], Json("update"));
  EXPECT_EQ(OwnKeys(rate[2]), (Keys{"subtype", "is_server"}));
  EXPECT_EQ(rate[2]["is_server"], Json(true));
  EXPECT_EQ(rate[3]["status"], Json("click_out"));
  EXPECT_EQ(rate[3]["is_server"], Json(false));

  // The start screen is published before the cohorts are asked for, which does no harm: Arrived
  // filters by type and leaves the rest to be found by the next call.
  Message::AbTestStart::Publish("town_layout", 2);
  Message::Other::StartScreenEvent::Publish(StartScreenEventType::FacebookClick);
  const auto cohorts = Arrived("ab_test");
  ASSERT_EQ(cohorts.size(), 1u);
  EXPECT_EQ(OwnKeys(cohorts[0]), (Keys{"abtest", "cohort", "subtype"}));
  const auto screens = Arrived("start_screen");
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back()["subtype"], Json("fb_click"));
}

TEST_F(FeatureAnalyticsTest, TheCafeteriaLessonStepsAndFilmsAndTheTown) {
  Message::Cafeteria::Create::Publish(12, "bread", 2);
  // Taking the food repeats the energy of 12 but names no resource, so those two keys belong to
  // the creation alone.
  Message::Cafeteria::Take::Publish(12);
  const auto cafeteria = Arrived("cafeteria");
  ASSERT_EQ(cafeteria.size(), 2u);
  EXPECT_EQ(OwnKeys(cafeteria[0]), (Keys{"subtype", "energy_amount", "resource", "resource_amount"}));
  EXPECT_EQ(OwnKeys(cafeteria[1]), (Keys{"subtype", "energy_amount"}));

  // A step with an event id of its own goes out under it.
  Message::Other::QuestTutorial::Publish("", "sow", true, false);
  Message::Other::QuestTutorial::Publish("lesson_extra", "harvest", false, true);
  Message::Other::TutorialMovieEvent::Publish(true, "movie.wheat");
  auto steps = Arrived("tutorial");
  // The running lesson may report steps of its own under "tutorial", so only the step published
  // here is kept.
  std::erase_if(steps, [](const Json& step) { return step["subtype"] != Json("sow"); });
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(OwnKeys(steps[0]), (Keys{"subtype", "hard", "new"}));
  // The event id has become the type, which is why this step is not among those of "tutorial".
  EXPECT_EQ(Arrived("lesson_extra").size(), 1u);
  const auto films = Arrived("tutorial_movie");
  ASSERT_EQ(films.size(), 1u);
  EXPECT_EQ(OwnKeys(films[0]), (Keys{"subtype", "header", "location_id"}));

  // The town is entered, never started; a load is no transition.
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  Message::Location::Transition::Publish("town", LocationStateTransition::Load);
  const auto location = Arrived("location");
  // Two transitions were published and one event arrived: Enter is reported and Load is not.
  ASSERT_EQ(location.size(), 1u);
  EXPECT_EQ(location[0]["subtype"], Json("enter"));
  EXPECT_TRUE(location[0].Contains("energy"));
}

}  // namespace
}  // namespace Tidewell
