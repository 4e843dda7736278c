/*
 * Feeds events into the game's analytics and checks what arrives at the local server's collectors,
 * what stays in the queue file, and what the log says. An event enters either through the static
 * queue of KwlAnalyticsRequestBuilder, through a published message, or by a direct call to a
 * tracker or SDK. The tests that check delivery then let game time pass with RunFor or RunUntil,
 * so that batches can be posted, and read the server's records back by source. Because the queue
 * and the SDK listener are static, what one step leaves there is seen by the next, and the order
 * of clearing, faulting and publishing matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "base/bytes/files.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "engine/mobile/analytics_sdks.h"
#include "engine/mobile/android_bridge.h"
#include "engine/scene/scene.h"
#include "engine/storage/preferences.h"
#include "game/analytics/analytics_messages.h"
#include "game/analytics/analytics_service.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/backend/kwl_analytics_request_sender.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/trackers/adjust_analytics_tracker.h"
#include "game/analytics/trackers/attribution_messages.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/purchase_container.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/files/data_folders.h"
#include "game/core/messages/device_messages.h"
#include "game/core/messages/session_messages.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/network/network_service.h"
#include "game/services/device/device_service.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

// Declared here by hand, in Tidewell and outside the unnamed namespace. Inside the unnamed one it
// would be a different function with internal linkage, and the calls below would not link.
std::string SessionTimeFromStartText(TimeSpan span);

namespace {

// The type is added behind the caller's parameters, so it comes last in the JSON text. Callers
// must not pass a "type" of their own, since Add throws on a key already in use. The same string
// serves as event id and as type.
Ref<MainAnalyticsEventContainer> Event(const std::string& type, AnalyticsParameters parameters = {}) {
  parameters.Add("type", type);
  return New<MainAnalyticsEventContainer>(type, std::move(parameters));
}

// Gives the tests views of the two ends of the pipeline: the server's intake and the local queue
// file.
class AnalyticsTest : public ProfileTest {
protected:
  // Returns a copy of what has arrived so far. A result held across RunFor does not grow, so tests
  // call it again after game time has passed.
  std::vector<Json> Intake() {
    std::vector<Json> events;
    for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(AnalyticsServer::Intake))
      events.push_back(record.Event);
    return events;
  }

  // Counts over the whole run, the game's own start-up events included, so tests use types that
  // the game does not send itself or compare with an earlier count.
  size_t CountOf(const std::string& type) {
    const auto events = Intake();
    return std::ranges::count_if(events, [&](const Json& event) { return event["type"] == Json(type); });
  }

  // The read result is dereferenced unchecked, so the file must already have been written when
  // this is called. Its "Data" is a list of strings, each the JSON text of one event.
  static Json QueueFile() {
    return Json::Parse(*ReadFile(PersistentDataUtility::GetPath(KwlAnalyticsRequestSender::LOCAL_CONTAINER)));
  }
};

TEST(AnalyticsParametersTest, KeepTheirOrderAndTheirTypesInTheRecord) {
  AnalyticsParameters parameters;
  parameters.Add("subtype", "s");
  parameters.Add("level", int32_t{7});
  // 1 << 40 is 1099511627776, which does not fit in 32 bits, so a narrowing on the way to the text
  // would show. The float below keeps its ".0" for a similar reason: 1500.0 must not turn into an
  // integer.
  parameters.Add("total", int64_t{1} << 40);
  parameters.Add("duration", 1500.0f);
  parameters.Add("ratio", 0.25);
  parameters.Add("sandBox", false);
  parameters.Add("cheater_reason", nullptr);
  EXPECT_EQ(parameters.ToJsonText(),
            R"({"subtype":"s","level":7,"total":1099511627776,"duration":1500.0,"ratio":0.25,"sandBox":false,)"
            R"("cheater_reason":null})");
  // A key can be added once. The second Add throws instead of replacing 7 by 8.
  EXPECT_THROW(parameters.Add("level", int32_t{8}), Error);

  // The plain text form differs from JSON: true is "True" with a capital, and null is an empty
  // text instead of the word null. The mobile analytics test below meets the same forms.
  EXPECT_EQ(AnalyticsValueText::Of(true), "True");
  EXPECT_EQ(AnalyticsValueText::Of(int32_t{5}), "5");
  EXPECT_EQ(AnalyticsValueText::Of(nullptr), "");

  // Two equal arguments must not collide as keys. The position is part of the key, giving x0 and
  // x1, so the duplicate check in Add is not hit.
  const DebugAnalyticEvent debug({"x", "x"});
  EXPECT_EQ(debug.EventId(), "Debug analytic event");
  EXPECT_EQ(debug.Parameters().ToJsonText(), R"({"x0":"x","x1":"x"})");
}

// A batch's post and the queue file's write read one event's JSON at once, each on a worker of its own.
TEST(AnalyticEventDataTest, ItsJsonIsMadeOnceForReadersOnManyThreads) {
  AnalyticsParameters parameters;
  // 300 characters are more than a string keeps inside itself in the common standard libraries, so
  // the text lives on the heap and unsynchronized readers would have real memory to trip over.
  parameters.Add("subtype", std::string(300, 's'));
  const auto container = Event("harvest", std::move(parameters));
  // Taken from the container directly, without the queue's is_engine_version mark. That mark comes
  // with AddEvent, which this test does not call.
  const std::string expected = container->Parameters().ToJsonText();
  const AnalyticEventData event(container);
  // Sized before the first thread starts, because each thread writes through a reference to its
  // own element. Growing the vector while they run would leave those references dangling.
  std::vector<std::string> seen(8);
  std::vector<std::thread> readers;
  for (std::string& text : seen) readers.emplace_back([&] { text = event.GetDate(); });
  // The joins must come before the comparison: they end the writes to seen and make the texts
  // visible to this thread.
  for (std::thread& reader : readers) reader.join();
  for (const std::string& text : seen) EXPECT_EQ(text, expected);
}

TEST(SessionAnalyticsTest, TimeFromStartShowsDaysAndFractionsOnlyWhenThereAreAny) {
  // 24h + 2h + 3min + 4.5s is one day and 02:03:04.5. The day is put in front with a dot, and the
  // half second is written with seven digits; 65s has neither part and gives 00:01:05.
  EXPECT_EQ(SessionTimeFromStartText(24h + 2h + 3min + 4500ms), "1.02:03:04.5000000");
  EXPECT_EQ(SessionTimeFromStartText(65s), "00:01:05");
}

TEST(AttributionTest, TheAttributionTextHasAnUnderscoreAfterEachOfItsEightFields) {
  EXPECT_EQ(AdjustAnalyticsTracker::AttributionText({}), "________");
  // The separators show the position of a field: "n" and its underscore, four empty fields with
  // theirs, then "C" as the sixth field and two empty ones, which makes eight underscores in all.
  EXPECT_EQ(AdjustAnalyticsTracker::AttributionText({.Network = "n", .Campaign = "C"}), "n_____C___");
}

TEST_F(AnalyticsTest, QueueKeysStartAtOneAndABatchPutBackAfterAClearNeverTakesAKeyInUse) {
  StartGame();
  // The sender hands a failed batch back by moving it; a copy is put back in the same way.
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved" : "copied");
    // Both forms have to give the same queue. After the moved form the caller's vector must not be
    // read again, and the test uses a fresh one for each later pop or peek.
    const auto putBack = [moved](AnalyticEvents& events, uint64_t generation) {
      moved ? KwlAnalyticsRequestBuilder::AddEvents(std::move(events), generation)
            : KwlAnalyticsRequestBuilder::AddEvents(events, generation);
    };
    // Starts the key count at 1 again and empties the queue, which still holds three events when
    // the second round begins.
    KwlAnalyticsRequestBuilder::Clear();
    KwlAnalyticsRequestBuilder::AddEvent(Event("a"));
    KwlAnalyticsRequestBuilder::AddEvent(Event("b"));
    AnalyticEvents popped;
    // Read before the pop, so the number belongs to the keys that the popped batch carries. It is
    // what later tells AddEvents whether those keys still mean the same events.
    const uint64_t generation = KwlAnalyticsRequestBuilder::Generation();
    ASSERT_TRUE(KwlAnalyticsRequestBuilder::TryPopActions(popped));
    EXPECT_EQ(popped[0].first, 1);
    EXPECT_EQ(popped[1].first, 2);
    // Popping takes the events out of the queue, so nothing is left to peek at until something new
    // is added.
    EXPECT_FALSE(KwlAnalyticsRequestBuilder::TryPeekActions(popped));

    // In the same generation the batch keeps its keys, behind what was queued meanwhile.
    KwlAnalyticsRequestBuilder::AddEvent(Event("m"));
    putBack(popped, generation);
    AnalyticEvents same;
    ASSERT_TRUE(KwlAnalyticsRequestBuilder::TryPopActions(same));
    ASSERT_EQ(same.size(), 3u);
    // "m" was queued while the batch was out and took key 3. The batch, with keys 1 and 2, is put
    // behind it, so queue order is not key order.
    EXPECT_EQ(same[0].first, 3);
    EXPECT_EQ(same[1].first, 1);
    EXPECT_EQ(same[2].first, 2);

    // Clear begins a new generation, so the number read above is now out of date.
    KwlAnalyticsRequestBuilder::Clear();
    KwlAnalyticsRequestBuilder::AddEvent(Event("c"));  // Takes key 1 again.
    // Drops "m", leaving "a" and "b" with their old keys 1 and 2. Key 1 is now held by "c" as
    // well, which is the collision the test is after.
    same.erase(same.begin());
    putBack(same, generation);
    AnalyticEvents queued;
    ASSERT_TRUE(KwlAnalyticsRequestBuilder::TryPeekActions(queued));
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].first, 1);
    // The exact new keys are left open. What counts is that the returned events have keys
    // different from that of "c" and from each other.
    EXPECT_NE(queued[1].first, 1);
    EXPECT_NE(queued[2].first, queued[1].first);
    // "a" still follows "c" and carries is_engine_version once, although it has been through the
    // queue three times: putting a batch back does not mark its events again.
    EXPECT_EQ(queued[1].second->GetDate(), R"({"type":"a","is_engine_version":true})");
  }

  // An event is marked once.
  const auto marked = Event("d");
  KwlAnalyticsRequestBuilder::AddEvent(marked);
  // Queueing writes is_engine_version into the container that was handed in, and Add refuses a key
  // already in use. A container can therefore go through AddEvent once; a second report needs a
  // new one.
  EXPECT_THROW(KwlAnalyticsRequestBuilder::AddEvent(marked), Error);
}

TEST_F(AnalyticsTest, ABatchGoesOutInQueueOrderAndTheFileLosesWhatWasSent) {
  StartGame();
  // Lets the start-up events go out first, so that the next three arrivals after the count below
  // are the ones queued here.
  RunFor(10s);
  const size_t before = Intake().size();
  for (const char* type : {"one", "two", "three"}) KwlAnalyticsRequestBuilder::AddEvent(Event(type));
  Session::Service::Get<INetworkService>()->FlushNetworkData();
  // The condition is an exact count. It holds once the three have arrived and relies on no event
  // of the game's own joining them.
  RunUntil([&] { return Intake().size() == before + 3; });
  const auto events = Intake();
  EXPECT_EQ(events[before]["type"].String(), "one");
  EXPECT_EQ(events[before + 2], Json::Parse(R"({"type":"three","is_engine_version":true})"));

  // The file holds nothing more to send, so the next start sends nothing again.
  RunUntil([] { return QueueFile()["Data"].Size() == 0; }, 10s);
  // The wait above must come first: an event is recorded by the server before the file has let go
  // of it, and a restart in between would read it back and send it a second time.
  RestartGame();
  RunFor(10s);
  EXPECT_EQ(CountOf("three"), 1u);
}

TEST_F(AnalyticsTest, WhileTheIntakeIsDownTheFileKeepsTheLastFiveHundredAndTheNextBatchCarriesAll) {
  StartGame();
  RunFor(10s);
  // Stays in force until ClearFaults, so retries made during the outage fail as well.
  Game().Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/analytics", .Count = ServerFault::Always});
  // 600 events are 100 more than the file keeps. Each has its index, which tells afterwards which
  // end of the queue was cut.
  for (int index = 0; index < 600; ++index)
    KwlAnalyticsRequestBuilder::AddEvent(Event("many", [&] {
      AnalyticsParameters parameters;
      parameters.Add("index", int32_t{index});
      return parameters;
    }()));
  RunFor(10s);
  const Json file = QueueFile();
  // A file with version 0 is turned away as broken at the next start, as a later test shows, so a
  // written one must begin at 1.
  EXPECT_GE(file["Version"].As<int>(), 1);
  ASSERT_EQ(file["Data"].Size(), 500u);
  // Parsed twice, because an entry of Data is a string holding JSON. With 500 entries ending at
  // index 599, the oldest are the ones dropped from the file.
  EXPECT_EQ(Json::Parse(file["Data"].Items().back().String())["index"].As<int>(), 599);
  EXPECT_EQ(CountOf("many"), 0u);

  // Events queued during the outage join the batch that keeps failing, behind it, once each.
  for (const char* type : {"late", "later"}) {
    KwlAnalyticsRequestBuilder::AddEvent(Event(type));
    RunFor(3s);
  }

  Game().Server().ClearFaults();
  // The memory queue is not cut to 500: events missing from the file are still delivered as long
  // as the process lives.
  RunUntil([&] { return CountOf("many") == 600; }, 20s);
  RunFor(10s);
  // Checked again after ten more seconds, since a batch sent twice would push the count past 600
  // only later.
  EXPECT_EQ(CountOf("many"), 600u);
  const auto events = Intake();
  std::vector<std::string> order;
  // The prefix "late" matches both "late" and "later". Find is used so that an event without a
  // type is skipped before its text is asked for.
  for (const Json& event : events)
    if (const Json* type = event.Find("type"); type && type->String().starts_with("late"))
      order.push_back(type->String());
  EXPECT_EQ(order, (std::vector<std::string>{"late", "later"}));
  TakeErrors();
}

// Cut off in transit or refused, a batch is kept and delivered once the intake or the collector has recovered. A cut
// reply may have been taken already, so it may come twice; a refused one comes once.
TEST_F(AnalyticsTest, ACutOffOrRefusedBatchIsKeptAndDeliveredAfterRecovery) {
  StartGame();
  RunFor(10s);
  // Our intake names an event under "type", the SDK collectors under "name", so one test on either
  // key serves all three sources.
  const auto records = [&](const char* source, const std::string& name) {
    return std::ranges::count_if(Game().Server().Server().Analytics().Records(source), [&](const AnalyticsRecord& r) {
      return r.Event["type"] == Json(name) || r.Event["name"] == Json(name);
    });
  };
  const struct {
    const char* What;
    ServerFault Fault;
    bool MayRepeat;
  } faults[] = {
      {"cut", {.What = ServerFault::Kind::CutOff, .Path = "/", .Count = ServerFault::Always}, true},
      {"refused",
       {.What = ServerFault::Kind::Reply,
        .Path = "/",
        .Count = ServerFault::Always,
        .Body = R"({"status":"error","error":"the body is not a form"})",
        .Status = 400},
       false},
  };
  // The "/" in the table is only a placeholder. Each fault is copied and pointed first at our
  // intake and then at the SDK collectors.
  for (const auto& [what, fault, mayRepeat] : faults) {
    for (const char* path : {"/analytics", "/sdk"}) {
      ServerFault cut = fault;
      cut.Path = path;
      Game().Server().Fail(cut);
    }
    // A name for each kind of fault, so that a late repeat from the "cut" round cannot be counted
    // in the "refused" round.
    const std::string name = std::string("while_") + what;
    KwlAnalyticsRequestBuilder::AddEvent(Event(name));
    MobileAnalyticsSdk::LogEvent(name, {});
    AppEvents::LogEvent(name, {});
    // Long enough for the batch to be tried while the fault is in force. The errors this logs are
    // taken before the recovery starts.
    RunFor(20s);
    TakeErrors();

    Game().Server().ClearFaults();
    RunFor(20s);
    for (const char* source : {AnalyticsServer::Intake, AnalyticsServer::MobileAnalytics, AnalyticsServer::AppEvents}) {
      const auto count = records(source, name);
      EXPECT_GE(count, 1) << what << " " << source;
      // A refusal with status 400 proves that the batch was not taken, so exactly one delivery is
      // expected. After a cut the sender cannot tell, and the check stays at one or more.
      if (!mayRepeat) EXPECT_EQ(count, 1) << what << " " << source;
    }
  }
}

// A session that the attribution collector cut off or answered with garbage is reported again until it is answered.
TEST_F(AnalyticsTest, TheAttributionSessionIsAskedAgainUntilItsAnswerCanBeRead) {
  // The game is begun but not yet launched, because the collector's answer and the faults must be
  // in place before the first session report goes out.
  BeginGame();
  Game().Server().Server().Analytics().AttributionAnswer.Set("campaign", "SPRING");
  // Three bad answers of different kinds: a cut connection, a body that is not JSON, and valid
  // JSON that is an array where an object is needed. A repeated report gets past them to the real
  // answer.
  Game().Server().Fail({.What = ServerFault::Kind::CutOff, .Path = "/sdk/attribution/session"});
  Game().Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/sdk/attribution/session", .Body = "<html>"});
  Game().Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/sdk/attribution/session", .Body = "[1]"});
  RunUntilLaunched();
  // Leaves time for the repeats. The campaign can reach the saved state only from an answer that
  // was read.
  RunFor(40s);
  TakeErrors();
  EXPECT_EQ(SavedState()["adjustCampaign"].String(), "SPRING");
}

TEST_F(AnalyticsTest, TheQueueFileIsReadOnceAtTheFirstStartAndABrokenOneIsIgnored) {
  // Written before the first start, in the sender's own form: a version and a list of JSON texts.
  WriteFileAtomically(PersistentDataUtility::GetPath(KwlAnalyticsRequestSender::LOCAL_CONTAINER),
                      R"({"Version":3,"Data":["{\"type\":\"kept\",\"n\":1}","{\"type\":\"kept\",\"n\":2}"]})");
  StartGame();
  RunUntil([&] { return CountOf("kept") == 2; }, 20s);
  // A restored event goes out as it stands, without is_engine_version being added, and ahead of
  // the events this start makes itself.
  EXPECT_EQ(Intake()[0], Json::Parse(R"({"type":"kept","n":1})"));

  // A reload stays within the process, so the file must not be taken up again and the count stays
  // at 2.
  ReloadGame();
  RunFor(15s);
  EXPECT_EQ(CountOf("kept"), 2u);

  // The game is stopped first, so that a running sender does not write its own queue over the
  // prepared file.
  StopGame();
  WriteFileAtomically(PersistentDataUtility::GetPath(KwlAnalyticsRequestSender::LOCAL_CONTAINER),
                      R"({"Version":0,"Data":["{\"type\":\"broken\"}"]})");
  RestartGame();
  // The JSON is well formed; version 0 alone makes the file count as broken. It costs one logged
  // error and its events are dropped, while the start goes on.
  EXPECT_EQ(TakeErrors("broken local analytics file"), 1);
  RunFor(10s);
  EXPECT_EQ(CountOf("broken"), 0u);
}

TEST_F(AnalyticsTest, TheTrackersGetWhatTheirSystemsTakeAndTheAttributionOnlyWhatItHasATokenFor) {
  StartGame();
  RunFor(10s);
  const auto recordsOf = [&](const char* source) {
    std::vector<Json> events;
    for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(source))
      events.push_back(record.Event);
    return events;
  };
  // Counts from before, since the game's start has already reported to both collectors.
  const size_t logged = recordsOf(AnalyticsServer::MobileAnalytics).size();
  const size_t tracked = recordsOf(AnalyticsServer::Attribution).size();
  AnalyticsParameters parameters;
  parameters.Add("count", int32_t{5});
  parameters.Add("flag", true);
  parameters.Add("reason", nullptr);
  parameters.Add("timestamp", "01/02/2027 03:04:05");
  // The systems are flags: this event goes to two trackers at once, while the next two messages
  // name one each.
  Message::Analytics::Publish(AnalyticsSystems::FireBase | AnalyticsSystems::Adjust, Event("ads_stats_1", parameters));
  Message::Analytics::Publish(AnalyticsSystems::Adjust, Event("unmapped"));
  Message::Analytics::Publish(AnalyticsSystems::AppsFlyerDepricated, Event("nowhere"));
  // An event sent to the attribution without a token in the config is dropped with one error, and
  // the count below shows that it did not reach the collector.
  EXPECT_EQ(TakeErrors("Cannot find Adjust event token for: unmapped"), 1);

  RunFor(10s);
  const auto logs = recordsOf(AnalyticsServer::MobileAnalytics);
  ASSERT_EQ(logs.size(), logged + 1);
  EXPECT_EQ(logs.back()["name"].String(), "ads_stats_1");
  // Mobile analytics takes texts: 5 becomes "5", true becomes "True" and null an empty text.
  EXPECT_EQ(logs.back()["parameters"], Json::Parse(R"({"count":"5","flag":"True","reason":"",)"
                                                   R"("timestamp":"01/02/2027 03:04:05","type":"ads_stats_1"})"));
  const auto tracks = recordsOf(AnalyticsServer::Attribution);
  ASSERT_EQ(tracks.size(), tracked + 1);
  EXPECT_EQ(tracks.back()["token"].String(), "tw7ad1");
  // Of the five parameters only the type and the timestamp are passed on; count, flag and reason
  // do not go to the attribution.
  EXPECT_EQ(tracks.back()["parameters"], Json::Parse(R"({"type":"ads_stats_1","timestamp":"01/02/2027 03:04:05"})"));
  EXPECT_EQ(CountOf("nowhere"), 0u);
}

// Each call of the trackers into the attribution and mobile analytics SDKs runs inside a transaction of its name, which
// tells what was in flight should an SDK bring the game down, and is closed once the call is over.
TEST_F(AnalyticsTest, EachCallOfTheTrackersIntoTheirSdksRunsInsideATransactionOfItsName) {
  StartGame();
  std::vector<std::string> seen;
  // Set after the start, so seen holds just the calls made below. The listener refers to a local
  // vector and has to be taken off before the test ends.
  AnalyticsSdkCalls::SetListener([&seen](std::string_view call) {
    std::string line(call);
    // Names every open transaction, not only the innermost. One left open by an earlier call would
    // appear as a second " in " on the next line.
    for (const auto& open : CrashCaptureTransaction::OpenTransactions()) line += " in " + open->Name();
    seen.push_back(std::move(line));
  });
  const auto configOf = [](std::string_view events) {
    // The doubled braces are literal braces to Format; the single pair is where the events are
    // inserted.
    return Cast<IAdjustConfig>(LoadStored(Json::Parse(Format(
        R"({{"$type": "AdjustConfig", "_eventsMap": {{"$type": "AdjustEventsMap", "_events": [{}]}}}})", events))));
  };
  const auto tracker = AdjustAnalyticsTracker::Create(
      configOf(R"({"EventId": "purchase", "Token": "tp1"}, {"EventId": "ads_stats_1", "Token": "tw7ad1"})"));
  AnalyticsParameters purchase;
  purchase.Add("currency", "EUR");
  purchase.Add("transactionId", "order-1");
  purchase.Add("revenue", 1.99);
  tracker->Send(New<MainAnalyticsEventContainer>("purchase", purchase));
  tracker->Send(Event("ads_stats_1"));
  New<FirebaseAnalyticsTracker>()->Send(Event("ads_stats_1"));
  // Creating the tracker already makes two calls, with the session parameter set before the SDK
  // starts. A purchase and a common event then take separate paths under transactions of their own
  // names.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "AttributionSdk.AddSessionCallbackParameter in AdjustAnalyticsTracker Constructor",
                      "AttributionSdk.Start in AdjustAnalyticsTracker Constructor",
                      "AttributionSdk.TrackEvent in AdjustAnalyticsTracker TrackPurchaseEvent",
                      "AttributionSdk.TrackEvent in AdjustAnalyticsTracker TrackCommonEvent",
                      "MobileAnalyticsSdk.LogEvent in FirebaseAnalyticsTracker Send",
                  }));
  EXPECT_TRUE(CrashCaptureTransaction::OpenTransactions().empty());

  // A repeated event id ends the set-up before the SDK hears of it, and leaves no transaction open.
  seen.clear();
  EXPECT_THROW(AdjustAnalyticsTracker::Create(
                   configOf(R"({"EventId": "ads_stats_1", "Token": "a"}, {"EventId": "ads_stats_1", "Token": "b"})")),
               std::exception);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(CrashCaptureTransaction::OpenTransactions().empty());
  // Without this, a later SDK call would write into seen after it has been destroyed.
  AnalyticsSdkCalls::SetListener({});
}

// A purchase goes to the attribution SDK only with its revenue as a double and its currency and transaction as texts;
// a value of any other kind refuses the whole event.
TEST_F(AnalyticsTest, APurchaseIsTrackedWithItsRevenueOnlyWhenAllThreeValuesHaveTheirKinds) {
  StartGame();
  RunFor(10s);
  const auto tracker = AdjustAnalyticsTracker::Create(Cast<IAdjustConfig>(LoadStored(Json::Parse(R"({"$type":
      "AdjustConfig", "_eventsMap": {"$type": "AdjustEventsMap", "_events": [{"EventId": "purchase", "Token": "tp1"}]}})"))));
  // The currency is right in each case, so a refusal can only come from the revenue or the
  // transaction under test.
  const auto purchase = [](AnalyticsValue revenue, AnalyticsValue transaction) {
    AnalyticsParameters parameters;
    parameters.Add("currency", "EUR");
    parameters.Add("transactionId", std::move(transaction));
    parameters.Add("revenue", std::move(revenue));
    return New<MainAnalyticsEventContainer>("purchase", std::move(parameters));
  };
  const size_t before = Game().Server().Server().Analytics().Records(AnalyticsServer::Attribution).size();
  // The kinds are strict, with no conversion between numbers: 1.99f is a float and 2 an integer,
  // and neither passes for a double. The last case has a good revenue but a number as its
  // transaction.
  for (const auto& [revenue, transaction] : std::vector<std::pair<AnalyticsValue, AnalyticsValue>>{
           {1.99f, "order-1"}, {int32_t{2}, "order-1"}, {1.99, int64_t{7}}}) {
    try {
      tracker->Send(purchase(revenue, transaction));
      ADD_FAILURE() << "tracked";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "Track purchase event failure. Key not exist in dictionary");
    }
  }
  tracker->Send(purchase(1.99, "order-1"));
  RunFor(10s);
  const auto records = Game().Server().Server().Analytics().Records(AnalyticsServer::Attribution);
  // One record more than before: the three refused purchases left nothing behind, not even an
  // event without its revenue.
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(records.back().Event["token"].String(), "tp1");
  EXPECT_DOUBLE_EQ(records.back().Event["revenue"].As<double>(), 1.99);
  EXPECT_EQ(records.back().Event["currency"].String(), "EUR");
  EXPECT_EQ(records.back().Event["transactionId"].String(), "order-1");
  EXPECT_FALSE(WasLogged("order-1"));
}

TEST_F(AnalyticsTest, TheAttributionsCampaignIsKeptInTheStateAndItsIdReported) {
  BeginGame();
  Game().Server().Server().Analytics().AttributionAnswer.Set("campaign", "SPRING");
  RunUntilLaunched();
  RunFor(10s);
  EXPECT_EQ(SavedState()["adjustCampaign"].String(), "SPRING");
  const auto events = Intake();
  EXPECT_TRUE(std::ranges::any_of(events, [](const Json& event) {
    return event["subtype"] == Json("adjust_id") && event["adjust_id"].IsString();
  }));
  EXPECT_TRUE(std::ranges::any_of(events, [](const Json& event) {
    // The underscores on both sides come from the attribution text, which puts one after each
    // field, so the campaign is found as a field of its own.
    return event["subtype"] == Json("adjust") && event["referrer"].String().contains("_SPRING_");
  }));

  // The session's report hears the attribution's messages by their group and names.
  Message::Attribution::AdidReceived::Publish({.AttributionId = "device-7"});
  RunFor(40s);
  EXPECT_TRUE(std::ranges::any_of(Intake(), [](const Json& event) { return event["adjust_id"] == Json("device-7"); }));
}

// The attribution SDK lives as long as the process, and each reload of the town starts its tracker again: the
// player's id stays one session parameter, and the SDK's scene object stays one, with the config's settings.
TEST_F(AnalyticsTest, ReloadsKeepOneUserIdInTheAttributionSession) {
  StartGame();
  ReloadGame();
  ReloadGame();
  const std::string device = Session::Service::Get<IDeviceService>()->DeviceId();
  // Three starts of the tracker have set the same key, and the list still has one entry. A
  // parameter appended at each start would appear three times.
  EXPECT_EQ(AttributionSdk::SessionCallbackParameters(), (SdkParameters{{"customer_user_id", device}}));
  // Inactive objects are searched too, so a duplicate that was merely switched off would also be
  // counted.
  const auto objects = Scene::FindAll<AttributionSdkComponent>(Inactive::Include);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->Owner()->Name(), "Adjust");
  EXPECT_EQ(objects[0]->Owner()->Parent(), nullptr);
  EXPECT_EQ(objects[0]->Environment, "Sandbox");
  EXPECT_EQ(objects[0]->LogLevel, "Info");
  EXPECT_FALSE(objects[0]->AppToken.empty());
}

// A value that cannot be migrated is an error of the migration; the migration failed only when a process gave up on
// it, and the report says so.
TEST_F(AnalyticsTest, AMigrationThatLostAValueReportsItsErrorAndFailsOnlyWhereAProcessGaveUp) {
  // The list is an array, so the later write to "list.x" asks for a named member of it and cannot
  // succeed.
  StartWithState(R"({"list":[1]})");
  RunFor(10s);
  // Searches from the back, because both halves of the test produce a migration event. If there is
  // none it gives an empty Json, and the comparison fails without reading past the end.
  const auto lastMigration = [&] {
    RunFor(10s);
    const auto events = Intake();
    const auto last = std::ranges::find_if(events.rbegin(), events.rend(),
                                           [](const Json& event) { return event["type"] == Json("migration"); });
    return last == events.rend() ? Json() : *last;
  };

  Pipe().Write("list.x", 1);
  EXPECT_EQ(TakeErrors("[Migration failed] path = 'list.x'"), 1);
  Message::Location::Migration::Finished::Publish("town", "");
  const Json withErrors = lastMigration();
  EXPECT_EQ(withErrors["subtype"], Json("migratedWithErrors"));
  EXPECT_TRUE(withErrors.Get<std::string>("error").starts_with("[Migration failed] path = 'list.x'"));

  Pipe().Write("list.x", 1);
  TakeErrors("[Migration failed]");
  // Published ahead of Finished, so the report made at the end knows of it. The write error is the
  // same as in the first half; this message alone turns the outcome into "failed".
  Message::Location::Migration::Failed::Publish();
  Message::Location::Migration::Finished::Publish("town", "");
  EXPECT_EQ(lastMigration()["subtype"], Json("failed"));
}

// An Android phone that tells its make and model and nothing else.
struct PhoneThatNamesItself final : IAndroidRuntime, IAndroidObject {
  // Refusing what it does not know makes the phone a hard case: the reports have to come out
  // although most questions to the device end in an exception.
  AndroidValue Call(const std::string& method, const AndroidArguments&) override { throw Error("no " + method); }
  AndroidValue Get(const std::string& field) override {
    if (field == "MODEL") return std::string("Pebble 5");
    if (field == "MANUFACTURER") return std::string("Acme");
    throw Error("no " + field);
  }
  // Answers as the class that was asked for, so reading a static field such as MODEL ends in Get
  // above.
  Ref<IAndroidObject> FindClass(const std::string&) override { return this; }
  Ref<IAndroidObject> NewObject(const std::string& name) override { throw Error("no " + name); }
  Ref<IAndroidObject> CurrentActivity() override { throw Error("no activity"); }
  Ref<IAndroidObject> NewProxy(const std::string& name, ProxyHandler) override { throw Error("no " + name); }
};

// The frame rate names the device by the name that the session's report gives it, beside its maker.
TEST_F(AnalyticsTest, TheFrameRateNamesTheDeviceAsTheSessionDoes) {
  // Differs from the phone's own "Pebble 5", so each field below shows which of the two sources it
  // was filled from.
  DeviceInfo::Current().Model = "Desk 7";
  AndroidBridge::Install(New<PhoneThatNamesItself>());
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"wheat": 4, "egg": 2}})");
  RunFor(10s);
  Message::Device::Fps::Publish(58, 55);
  RunFor(10s);
  // Taken out before the checks, so that a failed assertion cannot leave the phone installed for
  // later tests.
  AndroidBridge::Install(nullptr);
  TakeErrors();

  const auto events = Intake();
  const auto find = [&](const char* subtype) {
    const auto found = std::ranges::find_if(events, [&](const Json& event) {
      return event["type"] == Json("session") && event["subtype"] == Json(subtype);
    });
    return found == events.end() ? Json() : *found;
  };
  const Json launch = find("launch");
  const Json fps = find("fps");
  EXPECT_EQ(launch["device"], Json("Desk 7"));
  EXPECT_EQ(launch["deviceName"], Json("Pebble 5"));
  // Goods missing from the saved state, corn and milk, are listed with 0 instead of being left
  // out.
  EXPECT_EQ(launch["consumables"], Json("{wheat=4,corn=0,egg=2,milk=0}"));
  EXPECT_EQ(fps["fpsMedian"], Json(58));
  EXPECT_EQ(fps["fpsAVG"], Json(55));
  EXPECT_EQ(fps["device"], Json("Pebble 5"));
  EXPECT_EQ(fps["deviceManufacturer"], Json("Acme"));
}

TEST_F(AnalyticsTest, AnIdStoredWithTheFarmReplacesTheDevicesAndTheChangeIsReported) {
  // The device and the farm disagree on purpose. The farm's "io:42" must win and be written back
  // over the device's "7".
  Preferences::SetString("kwl_analytics_id", "7");  // Of no network.
  StartWithState(R"({"kwl_analytics_id": "io:42"})");
  RunFor(10s);
  EXPECT_EQ(Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier(), "io:42");
  EXPECT_EQ(Preferences::GetString("kwl_analytics_id"), "io:42");
  const auto events = Intake();
  const auto matching =
      std::ranges::find_if(events, [](const Json& event) { return event["type"] == Json("device_matching"); });
  ASSERT_NE(matching, events.end());
  EXPECT_EQ((*matching)["userId"].String(), "io:42");
  // The platform is the part of the id before the colon. The old id "7" has none, and is reported
  // as "fb".
  EXPECT_EQ((*matching)["user_id_platform"].String(), "io");
  EXPECT_EQ((*matching)["prev_user_id_platform"].String(), "fb");
}

TEST_F(AnalyticsTest, TheLogNamesNoIdentifierAndATrackingAnswerIsReportedWhileTheGameLoads) {
  SetContent("core/LogSettings.json", R"({ "$type": "LogSettingsConfig", "_logOptions": [{ "_logBuild": "Debug",
    "_logType": ["Info", "Warning", "Error", "Exception"], "_logTag": ["Default", "Common", "Commands", "Network",
    "Editor", "Quests", "Analytic", "Assets", "Input", "Time", "Process"] }] })");
  BeginGame();
  // Waits for the moment when the load event is queued but the game is not launched. Peeking
  // leaves the queue as it is, and an empty queue just means another turn.
  RunUntil([] {
    AnalyticEvents queued;
    KwlAnalyticsRequestBuilder::TryPeekActions(queued);
    return std::ranges::any_of(queued, [](const auto& entry) { return entry.second->GetDate().contains("appset_id"); });
  });
  Message::Session::IDFA::Publish("authorized");
  RunUntilLaunched();
  Message::Session::IDFA::Publish("denied");
  RunFor(10s);
  const std::string analyticsId = Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier();
  // Guards the loop below: with no analytics lines in the log, finding no identifier there would
  // prove nothing.
  ASSERT_TRUE(WasLogged("[Info (Analytic)]"));
  for (const std::string& identifier : {analyticsId, DeviceInfo::Current().UniqueId, DesktopAppSetId()})
    EXPECT_EQ(LoggedLineWith(identifier), "");
  const auto events = Intake();
  // The second came once the loading was over.
  EXPECT_EQ(CountOf("idfa"), 1u);
  EXPECT_TRUE(std::ranges::any_of(events, [](const Json& event) { return event["subtype"] == Json("authorized"); }));
  const auto load = std::ranges::find_if(events, [](const Json& event) { return event["subtype"] == Json("load"); });
  ASSERT_NE(load, events.end());
  // The same identifier that must stay out of the log does belong in the report itself.
  EXPECT_EQ((*load)["appset_id"].String(), DesktopAppSetId());
}

TEST_F(AnalyticsTest, APurchaseIsReportedToOurBackendAndAsAPurchaseToTheSocialNetwork) {
  StartGame();
  Message::Bank::StorePurchase::Publish(PurchaseContainer{.ProductId = "diamonds_small",
                                                          .PurchaseTime = DateTime::FromUnixSeconds(86'410),
                                                          .OrderId = "order-1",
                                                          .LocalPrice = "1.234,56 €",
                                                          .LocalCurrency = "EUR",
                                                          .StoreId = "desktop",
                                                          .PriceTier = 3});
  RunFor(10s);
  const auto events = Intake();
  const auto purchase =
      std::ranges::find_if(events, [](const Json& event) { return event["subtype"] == Json("verified"); });
  ASSERT_NE(purchase, events.end());
  // 86'410 seconds are one day and ten seconds after the Unix epoch; the report gives the time as
  // that number.
  EXPECT_EQ((*purchase)["purchaseTime"].As<int64_t>(), 86'410);
  // In "1.234,56 €" the dot groups thousands and the comma marks the decimals, which gives
  // 1234.56. The text from the store goes along unchanged as localPriceRaw.
  EXPECT_NEAR((*purchase)["localPrice"].As<double>(), 1234.56, 0.01);
  EXPECT_EQ((*purchase)["localPriceRaw"].String(), "1.234,56 €");
  EXPECT_EQ((*purchase)["locationUID"].String(), "town");
  EXPECT_EQ((*purchase)["priceTier"].As<int>(), 3);
  EXPECT_FALSE(purchase->Contains("reason"));
  EXPECT_EQ((*purchase)["type"].String(), "purchase");

  const auto appEvents = Game().Server().Server().Analytics().Records(AnalyticsServer::AppEvents);
  ASSERT_FALSE(appEvents.empty());
  EXPECT_EQ(appEvents.back().Event["name"].String(), "purchase");
  EXPECT_EQ(appEvents.back().Event["currency"].String(), "EUR");
  EXPECT_NEAR(appEvents.back().Event["price"].As<double>(), 1234.56, 0.01);
  EXPECT_FALSE(appEvents.back().Event["parameters"].Contains("reason"));
}

}  // namespace
}  // namespace Tidewell
