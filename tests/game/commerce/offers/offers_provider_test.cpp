/*
 * Runs the offers provider in a whole game against a local server and checks which offers start,
 * how they end and what is saved. StartWith gives the server a catalogue, launches the game and
 * waits until the provider is ready; later answers come through UpdateOffers, and time passes
 * through RunFor or RestartGame. Tests then compare the live offers, the messages sent and the
 * groups in the saved state. The second half runs under another fixture name but shares all of
 * this.
 */
#include "app/local_server_transport.h"
#include "base/math/random.h"
#include "engine/loop/engine.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/offers/base_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offers_lookup.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/ui/framework/service/ui_service.h"
#include "server/http/http_message.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// A bank sale of an hour, with a popup of the test's own.
constexpr char SALE[] = R"(<data><item id="bank_sale_5" type="bank_items_offer" duration="3600">
  <skin>test_sale</skin><canShowLastChance>true</canShowLastChance><lastChanceActiveTime>600</lastChanceActiveTime>
  </item></data>)";

class OffersProviderTest : public ProfileTest {
protected:
  // Both skins belong to the same layer, Slot3, so their offers compete for it, and only
  // test_other sets a priority. A test that needs other skins sets the container again before it
  // starts the game.
  OffersProviderTest() {
    SetContent("commerce/offers/OfferConfigs/Container.json", R"({"$type": "OfferContainerConfig",
      "_infos": [{"_skinUri": "test_sale", "_config": "OfferConfigs/test_sale"},
                 {"_skinUri": "test_other", "_config": "OfferConfigs/test_other"}]})");
    SetContent(
        "test/OfferConfigs/test_sale.json",
        R"({"$type": "OfferConfig", "_slotLayer": "Slot3", "_popupReference": "TestOfferPopup", "_screenItem": "OfferIcons/bank_sale"})");
    SetContent("test/OfferConfigs/test_other.json",
               R"({"$type": "OfferConfig", "_slotLayer": "Slot3", "_priority": 5, "_popupReference": "TestOfferPopup",
                  "_screenItem": "OfferIcons/bank_sale"})");
    SetContent("test/TestOfferPopup.json", R"({ "base": "Kit/Popup", "size": [400, 300] })");
  }

  // The catalogue and the player's state must reach the server before the launch, which asks for
  // them. The default "{}" is compared as text and means that no state is set.
  void StartWith(std::string_view catalogue, std::string_view state = "{}") {
    BeginGame();
    Server().Server().SetOffers(std::string(catalogue));
    if (state != "{}") Server().SetPlayerState(Json::Parse(state));
    RunUntilLaunched();
    RunUntil([] { return Offers()->IsReady(); });
    Step(5);
  }

  static Ref<IOffersProvider> Offers() { return Session::Provider::Get<IOffersProvider>(); }
  // Null stands for an offer that is not in the live set, so a test can tell a refused item from
  // one that is merely idle.
  static Ref<IOffer> Offer(const std::string& uid) {
    const auto found = Offers()->Offers().find(uid);
    return found == Offers()->Offers().end() ? nullptr : found->second;
  }
  // The pouch shows whether the sale's packs are in force: 27 while it runs and 20 once it has
  // ended. Nothing is checked on the way, so the bank must hold the item.
  static int PouchQuantity() {
    return Session::Provider::Get<IBankProvider>()
        ->GetCurrencyItemsInfo("diamond")
        ->TryGetItem("diamonds_pouch")
        ->Quantity();
  }
  // For updates that should succeed. Tests of failing ones keep the task and run until it is done,
  // so that they can ask whether it succeeded.
  void Update() { Await(Offers()->UpdateOffers(std::nullopt)); }
};

TEST_F(OffersProviderTest, ARunningSaleKeepsItsEndAndItsPacksOverARestartAndGivesThemBackWhenItEnds) {
  int opened = 0;
  // The popup opens during the launch, so the subscription has to come first.
  const Subscription watch = Message::Offers::Opened::Subscribe([&] { ++opened; });
  StartWith(SALE);
  const auto sale = Offer("bank_sale_5");
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->State(), OfferState::Started);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(PouchQuantity(), 27);
  const DateTime end = sale->EndTime();
  EXPECT_EQ(SavedState()["offers"]["started"]["bank_sale_5"]["className"], Json("bank_items_offer"));

  // Ten minutes pass over the restart. The end must be the saved one: counting the hour again from
  // the restart would move it.
  RestartGame(10min);
  RunUntil([] { return Offers()->IsReady(); });
  Step(5);
  EXPECT_EQ(Offer("bank_sale_5")->State(), OfferState::Started);
  EXPECT_EQ(Offer("bank_sale_5")->EndTime(), end);
  EXPECT_EQ(opened, 1);  // A running offer opens no popup again, and the next answer leaves it as it is.
  EXPECT_EQ(PouchQuantity(), 27);

  // With the ten minutes of the restart this makes 61, one past the sale's hour.
  RunFor(51min);
  EXPECT_EQ(Offer("bank_sale_5")->State(), OfferState::Skipped);
  Step(5);
  EXPECT_EQ(PouchQuantity(), 20);
  EXPECT_EQ(SavedState()["offers"]["skipped_server"]["bank_sale_5"]["state"], Json("skipped"));

  // The server is told, and offers it no more.
  std::string form;
  // The body is kept as it passes, and the server's own parser reads it below. The string is
  // declared first so that it outlives the handler that writes to it.
  const Subscription requests = Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.ends_with("/offers")) form = request.Body;
  });
  Update();
  const ServerCall call({.Target = "/", .Body = form});
  EXPECT_EQ(call.Optional("skippedOffers"), R"(["bank_sale_5"])");
  EXPECT_EQ(call.Optional("completeOffers"), "[]");
  EXPECT_EQ(call.Optional("startedBattlePasses"), "[]");
  EXPECT_EQ(call.Optional("scheduleLocationState"), "Idle");
  EXPECT_EQ(call.Optional("targetOfferId"), "");
  EXPECT_EQ(call.Optional("offersAssociatedPacks"), "{}");
  const Json times = Json::Parse(call.Optional("offersStartTimes"));
  ASSERT_EQ(times.Size(), 1u);
  EXPECT_EQ(times.Items()[0]["countStarted"], Json(1));
}

TEST_F(OffersProviderTest, TheLayerTakesTheHigherPriorityAndABusyLayerTakesNone) {
  StartWith(R"(<data>
    <item id="low" type="cross_promo"><skin>test_sale</skin></item>
    <item id="high" type="cross_promo"><skin>test_other</skin></item>
    <item id="pending" type="cross_promo"><skin>test_sale</skin><addToPending>true</addToPending></item>
    <item id="bare" type="cross_promo"><skin></skin></item>
    <item id="unknown" type="cross_promo"><skin>no_such_skin</skin></item></data>)");
  // The unknown skin is reported for each answer that names it, so the error is taken again after
  // the update below.
  TakeErrors("Couldn't find skin no_such_skin");
  EXPECT_EQ(Offer("high")->State(), OfferState::Started);
  EXPECT_EQ(Offer("low")->State(), OfferState::Idle);
  EXPECT_FALSE(Offer("bare"));
  EXPECT_FALSE(Offer("unknown"));
  EXPECT_EQ(Offers()->ActiveOffers().size(), 1u);

  // An answer that names the running offer again leaves it alone, and the layer stays taken.
  const DateTime end = Offer("high")->EndTime();
  Update();
  TakeErrors("Couldn't find skin no_such_skin");
  EXPECT_EQ(Offer("high")->EndTime(), end);
  EXPECT_EQ(Offer("high")->CountStarted(), 1);
  EXPECT_EQ(Offer("low")->State(), OfferState::Idle);

  Await(Offers()->ForceClear());
  EXPECT_TRUE(Offers()->IsReady());
  EXPECT_TRUE(Offers()->Offers().empty());
  EXPECT_FALSE(SavedState().Contains("offers") && !SavedState()["offers"].IsNull() && SavedState()["offers"].Size());
}

// Which of two equal offers of the second layer starts is drawn from the game's own seed, so that a seeded play (a
// journey, a monkey's seed) starts the same one every time.
TEST_F(OffersProviderTest, TheSecondLayerDrawsWhichOfferStartsFromTheGamesSeed) {
  SetContent("commerce/offers/OfferConfigs/Container.json", R"({"$type": "OfferContainerConfig",
    "_infos": [{"_skinUri": "test_a", "_config": "OfferConfigs/test_a"},
               {"_skinUri": "test_b", "_config": "OfferConfigs/test_b"}]})");
  for (const char* skin : {"test_a", "test_b"})
    SetContent(std::string("test/OfferConfigs/") + skin + ".json",
               R"({"$type": "OfferConfig", "_slotLayer": "Slot2", "_screenItem": "OfferIcons/bank_sale"})");
  StartWith(R"(<data><item id="a" type="cross_promo"><skin>test_a</skin></item>
    <item id="b" type="cross_promo"><skin>test_b</skin></item></data>)");
  std::set<std::string> started;
  for (int round = 0; round < 12; ++round) {
    Await(Offers()->ForceClear());
    // The seed is set back after the clearing and right before the draw. If the choice came from
    // elsewhere, twelve even draws between two offers would still agree by chance only once in
    // 2^11 = 2048 plays.
    Engine::Current().GetRandom() = Random(41011);
    Update();
    // This must stop the test on failure, as front() on an empty list is undefined.
    ASSERT_EQ(Offers()->ActiveOffers().size(), 1u);
    started.insert(Offers()->ActiveOffers().front()->Uid());
  }
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(OffersProviderTest, BadAnswersAreLoggedAndTheRunningOfferStays) {
  StartWith(SALE);
  const auto sale = Offer("bank_sale_5");
  ASSERT_TRUE(sale);

  // An answer that is no XML fails the update, as a failed request does: a waiting quest hears so, and no
  // "offer_event" follows. One without its data, or with items that yield no offer, still counts as an answer.
  int events = 0;
  const Subscription watchEvents = Message::Other::Event::Subscribe([&](const Message::Other::Event& event) {
    if (event.EventName == "offer_event") ++events;
  });
  const struct {
    const char* Body;
    const char* Error;
    bool Fails;
  } answers[] = {
      {"garbage", "no XML document", true},
      {"<data><item id=\"cut", "no XML document", true},
      {"<other/>", "Element is not found! Path: <data>", false},
      {R"(<data><item id="a.b" type="cross_promo"><skin>test_other</skin></item></data>)", "'a.b'", false},
      {R"(<data><item type="cross_promo"/><item id="x" type="cross_promo"><duration>x</duration></item></data>)",
       "Attribute is not found", false},
  };
  for (const auto& answer : answers) {
    Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/offers", .Body = answer.Body});
    events = 0;
    const Task<> update = Offers()->UpdateOffers(std::nullopt);
    RunUntil([&] { return update.IsDone(); });
    EXPECT_EQ(update.IsSucceeded(), !answer.Fails) << answer.Body;
    EXPECT_EQ(events, answer.Fails ? 0 : 1) << answer.Body;
    EXPECT_EQ(TakeErrors(answer.Error), answer.Fails ? 0 : 1) << answer.Body;
    // The last answer holds two bad items, so more may be logged than the text above takes; the
    // rest is cleared for the next row.
    TakeErrors();
    // The very same object must remain, not one made anew from the record.
    EXPECT_EQ(Offer("bank_sale_5"), sale);
    EXPECT_EQ(sale->State(), OfferState::Started);
  }

  // A server that keeps failing is asked five times, and the update fails without touching the offers.
  int asked = 0;
  const Subscription requests = Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.ends_with("/offers")) ++asked;
  });
  Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/offers", .Count = ServerFault::Always});
  const Task<> failing = Offers()->UpdateOffers(std::nullopt);
  RunUntil([&] { return failing.IsDone(); });
  EXPECT_FALSE(failing.IsSucceeded());
  EXPECT_EQ(asked, 5);
  TakeErrors();
  EXPECT_EQ(sale->State(), OfferState::Started);
  // A fault set to Always does not wear off, so it has to be lifted before the update that should
  // succeed.
  Server().ClearFaults();
  Update();
  EXPECT_EQ(Offer("bank_sale_5"), sale);
}

// Cut off in transit, or refused as a hostile request is, the feed is asked again a few times and then given up; the
// running offer and its saved record stay, at a start too, and the next update after recovery goes on as usual.
TEST_F(OffersProviderTest, ACutOffOrRefusedFeedLeavesTheRunningOfferAndItsSavedRecord) {
  StartWith(SALE);
  // The whole table is kept for comparison, so any field rewritten during the failures shows.
  const Json saved = SavedState()["offers"];
  ASSERT_EQ(saved["started"]["bank_sale_5"]["state"], Json("started"));

  const ServerFault faults[] = {
      {.What = ServerFault::Kind::CutOff, .Path = "/offers", .Count = ServerFault::Always},
      {.What = ServerFault::Kind::Reply,
       .Path = "/offers",
       .Count = ServerFault::Always,
       .Body = R"({"status":"error","error":"the request is too large"})",
       .Status = 413},
  };
  for (const ServerFault& fault : faults) {
    Server().Fail(fault);
    const Task<> update = Offers()->UpdateOffers(std::nullopt);
    RunUntil([&] { return update.IsDone(); });
    EXPECT_FALSE(update.IsSucceeded());
    EXPECT_GE(TakeErrors("url:https://tidewell.local/offers"), 1);
    TakeErrors();
    EXPECT_EQ(Offer("bank_sale_5")->State(), OfferState::Started);

    // The fault is still on, so this launch gets no catalogue and the sale must come from the
    // save. Each round adds a minute and ten seconds besides the retries, so the sale's hour is
    // far from over.
    RestartGame(1min);
    RunUntil([] { return Offers()->IsReady(); });
    RunFor(10s);
    TakeErrors();
    EXPECT_EQ(Offer("bank_sale_5")->State(), OfferState::Started);
    EXPECT_EQ(SavedState()["offers"], saved);
    Server().ClearFaults();
  }
  Update();
  EXPECT_EQ(Offer("bank_sale_5")->State(), OfferState::Started);
}

// The live set is walked in the order its offers came in, so that of two offers of one skin that end together, a
// script finds the first.
TEST_F(OffersProviderTest, TheLiveSetKeepsTheAnswersOrder) {
  std::string answer = "<data>";
  std::vector<std::string> uids;
  // Twelve offers matter: sorted as text, "offer_10" would come before "offer_2", so a sorted
  // container would fail the comparison.
  for (int index = 1; index <= 12; ++index) {
    uids.push_back("offer_" + std::to_string(index));
    answer += R"(<item id=")" + uids.back() + R"(" type="cross_promo"><skin>test_sale</skin></item>)";
  }
  StartWith(answer + "</data>");
  std::vector<std::string> walked;
  for (const auto& [uid, offer] : Offers()->Offers()) walked.push_back(uid);
  EXPECT_EQ(walked, uids);
  EXPECT_EQ(Offer("offer_1")->State(), OfferState::Started);
  ASSERT_TRUE(OffersLookup::FindOffer(Offers(), "", "test_sale"));
  EXPECT_EQ(OffersLookup::FindOffer(Offers(), "", "test_sale")->Uid(), "offer_1");
}

TEST_F(OffersProviderTest, AStoredRecordThatFailsToReadIsKeptAndTheOthersComeIn) {
  // The empty catalogue leaves only the stored records to look at. "broken" has an end that is no
  // number, "gone" a class that does not exist, and "fine" an end above 2^31 - 1, which a signed
  // 32-bit number could not hold.
  StartWith("<data/>", R"({"migrationCompleted": true, "consumables": {"level": 3}, "offers": {"started": {
      "broken": {"className": "bank_items_offer", "uid": "broken", "skin": "test_sale", "endTime": "soon"},
      "gone": {"className": "NoSuchOffer", "uid": "gone"},
      "fine": {"className": "CrossPromoOffer", "uid": "fine", "skin": "test_other", "endTime": 4000000000,
               "count_started": 1}}}})");
  EXPECT_EQ(TakeErrors("Failed to read the stored offer broken"), 1);
  // This record has no "state" of its own; it is started because of its group.
  EXPECT_EQ(Offer("fine")->State(), OfferState::Started);
  EXPECT_FALSE(Offer("broken"));
  EXPECT_FALSE(Offer("gone"));
  const Json saved = SavedState()["offers"]["started"];
  // A record that failed to read stays in the save, while one of an unknown class is dropped from
  // it.
  EXPECT_TRUE(saved.Contains("broken"));
  EXPECT_FALSE(saved.Contains("gone"));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

using OfferBaseTest = OffersProviderTest;

TEST_F(OfferBaseTest, ABoughtOutOfferStaysCompletedWhenItsTimeRunsOut) {
  StartWith(SALE);
  const auto sale = Offer("bank_sale_5");
  std::vector<bool> ended;
  const Subscription watch = Message::Offers::Ended::Subscribe(
      [&](const Message::Offers::Ended& message) { ended.push_back(message.Completed); });
  // Completing stops the clock at once. Two hours later the sale's hour is long over, yet only one
  // end is reported, with Completed true.
  sale->Complete();
  EXPECT_EQ(sale->TimeLeft(), TimeSpan::zero());
  RunFor(2h);
  EXPECT_EQ(sale->State(), OfferState::Completed);
  EXPECT_EQ(ended, std::vector<bool>{true});
  EXPECT_EQ(SavedState()["offers"]["complete"]["bank_sale_5"]["count_completed"], Json(1));
}

// A script that skips a running offer ends it there: its countdown stops, and the time it would have run out at
// neither ends it a second time nor moves the moment it ended.
TEST_F(OfferBaseTest, ASkippedOfferEndsOnceAndKeepsTheMomentItEnded) {
  StartWith(SALE);
  const auto sale = Offer("bank_sale_5");
  std::vector<bool> ended;
  int timerEnds = 0;
  const Subscription watch = Message::Offers::Ended::Subscribe(
      [&](const Message::Offers::Ended& message) { ended.push_back(message.Completed); });
  const Subscription watchTimer = sale->OnTimerEnd().Subscribe([&] { ++timerEnds; });
  // Fifty minutes of the sale are left here, and the two hours further on run past the time it
  // would have ended.
  RunFor(10min);
  sale->Skip();
  EXPECT_EQ(sale->TimeLeft(), TimeSpan::zero());
  // Lets the save take up the skip before its moment is read.
  Step(5);
  const Json skippedAt = SavedState()["offers"]["skipped_server"]["bank_sale_5"]["completed_time"];
  RunFor(2h);
  EXPECT_EQ(sale->State(), OfferState::Skipped);
  EXPECT_EQ(ended, std::vector<bool>{false});
  EXPECT_EQ(timerEnds, 0);
  EXPECT_EQ(SavedState()["offers"]["skipped_server"]["bank_sale_5"]["completed_time"], skippedAt);
}

TEST_F(OfferBaseTest, ALocationPatternMatchesTheTownsUidAndOneThatDoesNotCompileMatchesNothing) {
  StartWith(R"(<data>
    <item id="town" type="cross_promo"><skin>test_sale</skin><locationToShowIn>^to.n$</locationToShowIn></item>
    <item id="away" type="cross_promo"><skin>test_other</skin><locationToShowIn>^exp</locationToShowIn></item>
    <item id="broken" type="cross_promo"><skin>test_other</skin><locationToShowIn>([</locationToShowIn></item>
    <item id="heavy" type="cross_promo"><skin>test_other</skin><locationToShowIn>((((((((.*)*)*)*)*)*)*)*)x</locationToShowIn></item>
    </data>)");
  // The town's uid fits "^to.n$", where the dot stands for one character, but does not begin with
  // "exp".
  EXPECT_TRUE(Offer("town")->CheckShowInLocation());
  EXPECT_FALSE(Offer("away")->CheckShowInLocation());
  EXPECT_FALSE(Offer("broken")->CheckShowInLocation());
  EXPECT_FALSE(Offer("broken")->CheckShowInLocation());
  // The server's pattern is matched in time that grows with the uid alone, however it nests its repeats.
  EXPECT_FALSE(Offer("heavy")->CheckShowInLocation());
  // The other three offers have the skin with the higher priority for the same layer, yet "town"
  // starts: an offer whose pattern does not match is out of the running.
  EXPECT_EQ(Offer("town")->State(), OfferState::Started);
  EXPECT_EQ(Offer("broken")->State(), OfferState::Idle);
}

TEST_F(OfferBaseTest, TheLastChanceIsShownOnceAndAnOpenLastChancePopupOnlyTakesTheNewTime) {
  StartWith(SALE);
  const auto sale = Offer("bank_sale_5");
  EXPECT_FALSE(sale->NeedToShowLastChance());
  int opened = 0;
  const Subscription watch = Message::Offers::Opened::Subscribe([&] { ++opened; });
  RunFor(61min);
  // The offers' column raises the last chance as the sale runs out, once.
  EXPECT_EQ(sale->State(), OfferState::Skipped);
  EXPECT_TRUE(Cast<BaseOffer>(sale)->ShowedLastChancePopup());
  EXPECT_FALSE(sale->NeedToShowLastChance());
  // One minute past the end is within the sale's lastChanceActiveTime of 600 seconds.
  EXPECT_TRUE(sale->CheckLastChanceBeforeAutoClose());
  // Only the difference matters from here: the popup is already open, so a second showing changes
  // the time in its model and sends no new message.
  const int openedAtTheEnd = opened;
  sale->ShowPopup(OfferShowReason::LastChance, TimeSpan(3min));
  Step(5);
  EXPECT_EQ(opened, openedAtTheEnd);
  EXPECT_TRUE(Session::Service::Get<IUiService>()->ElementIsShown<BaseOfferPopupModel>(
      [](const Ref<BaseOfferPopupModel>& model) { return model->OverrideLastChanceTime == TimeSpan(3min); }));
  EXPECT_EQ(SavedState()["offers"]["skipped_server"]["bank_sale_5"]["showedLastChancePopup"], Json(true));

  RunFor(10min);
  // Now eleven minutes past the end, beyond the ten that the last chance stays active.
  EXPECT_FALSE(sale->CheckLastChanceBeforeAutoClose());
}

TEST_F(OfferBaseTest, AStartWithoutAnEndKeepsTheOldEndAndEveryStartCounts) {
  StartWith(R"(<data><item id="plain" type="cross_promo"><skin>test_sale</skin></item></data>)");
  const auto offer = Offer("plain");
  // The item has no duration, so its start left the end of a new offer in place.
  EXPECT_EQ(offer->EndTime(), DateTime::FromUnixSeconds(2147483647));
  const DateTime later = ITimeService::Now() + 1h;
  offer->Start(ITimeService::Now(), later);
  EXPECT_EQ(offer->EndTime(), later);
  // The provider's start was the first and the call above the second; starting again while running
  // is counted too.
  EXPECT_EQ(offer->CountStarted(), 2);
}

}  // namespace
}  // namespace Tidewell
