/*
 * Plays through ads as a player would, or publishes the advertising messages directly, and then
 * reads what reached the analytics part of the local server. Two streams matter: the events of the
 * game's own backend and the records for attribution, which hold milestone tokens and revenue.
 * Reports take time to arrive, so each test lets the game run for a while before it reads them.
 * The order of fields inside an event is checked too, not just their values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/mobile/ad_sdk.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/analytics/advertising/app_lovin_service_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class AdAnalyticsTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Returns the former setting, which TearDown puts back so that other tests are not affected.
    // It is switched off here because the tests close the video themselves.
    _closedAds = Player::SetClosesAds(false);
    // Comes last, since it starts the game. The state is asked for through a virtual call, which
    // reaches a derived fixture because SetUp runs after construction.
    StartWithState(StartingState());
  }
  virtual std::string StartingState() const {
    return R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 3, "energy": 150}})";
  }
  void TearDown() override {
    // Undone before the base class takes its own part down, in the reverse order of SetUp.
    Player::SetClosesAds(_closedAds);
    ProfileTest::TearDown();
  }

  std::vector<Json> Records(const char* source) {
    std::vector<Json> events;
    for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(source))
      events.push_back(record.Event);
    return events;
  }

  // Our own backend's reports on ads, of both kinds, in their order.
  std::vector<Json> AdEvents() {
    std::vector<Json> events;
    // Filters by type while keeping the server's order, on which the comparison of steps relies.
    for (const Json& event : Records(AnalyticsServer::Intake))
      if (event["type"] == Json("ads") || event["type"] == Json("ad_sdk")) events.push_back(event);
    return events;
  }

  // Gives the first event of that subtype, or nothing if there is none. Tests assert on the result
  // before they look into it.
  std::optional<Json> Find(std::string_view subtype) {
    for (const Json& event : AdEvents())
      if (event["subtype"] == Json(std::string(subtype))) return event;
    return std::nullopt;
  }

  // Lists the keys in the order in which they stand in the event, so that a test can compare the
  // leading fields.
  static std::vector<std::string> KeysOf(const Json& event) {
    std::vector<std::string> keys;
    for (const JsonMember& member : event.Members()) keys.push_back(member.Key);
    return keys;
  }

  Ref<AdPromotion> Promotion(const std::string& name) {
    const auto config = Assets::Load<AdPromotionalConfig>("Ads/Promotions/" + name);
    // The same clock supplies both the start of the promotion and the interval, so the promotion
    // is current at the moment it is made. Its state is new and carries nothing over from earlier
    // calls.
    const uint32_t now = static_cast<uint32_t>(ITimeService::Now().UnixSeconds());
    return New<AdPromotion>(config, config->TryGetInterval(now, ITimeService::Now()), New<AdPromotionalStateModel>(),
                            now);
  }

  bool _closedAds = true;
};

TEST_F(AdAnalyticsTest, AWatchedVideoReportsEachStepInOrderItsFirstMilestoneAndItsRevenue) {
  Player::Expect("AdOffer/Offer");
  Player::Tap("AdOffer/Offer");
  Player::Tap("ConfirmPopup/Watch");
  Player::Expect("Screen/Card");
  // The video has to play for a while before its close button is used; leaving earlier could cost
  // the reward that is expected below.
  Player::Wait(16s);
  Player::Tap("Screen/Close");
  Player::WaitUntil([] { return !AdSdk::IsShowing(); }, [] { return "the video stays"; });
  RunFor(10s);

  std::vector<std::string> steps;
  for (const Json& event : AdEvents()) {
    const std::string subtype = event["subtype"].String();
    // Only the first appearance of a subtype is kept, so repeated reports do not disturb the
    // comparison.
    if (std::ranges::find(steps, subtype) == steps.end()) steps.push_back(subtype);
  }
  // Loading and starting the network run on their own schedule and may fall between the steps of
  // the video, so they are left out here. The start is checked separately below.
  std::erase_if(steps, [](const std::string& step) { return step.starts_with("load") || step.starts_with("init"); });
  EXPECT_EQ(steps, (std::vector<std::string>{"show", "click", "watch", "display", "display_success", "watch_success",
                                             "reward", "dismiss"}));

  const auto watched = Find("watch_success");
  ASSERT_TRUE(watched);
  EXPECT_EQ((*watched)["source"].String(), "TownShortOffer");
  EXPECT_EQ((*watched)["ad_type"].String(), "Rewarded");
  EXPECT_EQ((*watched)["counter"].As<int>(), 1);
  EXPECT_FALSE((*watched)["ad_unit"].String().empty());
  EXPECT_EQ((*watched)["ad_network"].String(), AdSdk::NETWORK_NAME);
  EXPECT_TRUE(watched->Contains("userId"));  // The common fields of our own backend.
  const std::vector<std::string> keys = KeysOf(*watched);
  // Only the first six keys are fixed; the common fields such as userId follow after them.
  EXPECT_EQ(std::vector(keys.begin(), keys.begin() + 6),
            (std::vector<std::string>{"source", "ad_type", "counter", "ad_unit", "subtype", "ad_network"}));
  // The network's start came before any of it.
  EXPECT_TRUE(Find("initialize"));
  EXPECT_TRUE(Find("initialize_success"));

  // One video was watched, so the token belonging to the first milestone must be there exactly
  // once, not once for each report about that video.
  const auto attribution = Records(AnalyticsServer::Attribution);
  EXPECT_EQ(std::ranges::count_if(attribution, [](const Json& record) { return record["token"] == Json("tw7ad1"); }),
            1);
  const auto revenue =
      std::ranges::find_if(attribution, [](const Json& record) { return record["kind"] == Json("ad_revenue"); });
  // Stops the test here if there is no such record, as the lines below read through the iterator.
  ASSERT_NE(revenue, attribution.end());
  EXPECT_EQ((*revenue)["network"].String(), AdSdk::NETWORK_NAME);
  EXPECT_EQ((*revenue)["currency"].String(), "USD");
  EXPECT_EQ((*revenue)["placement"].String(), "TownShortOffer");
}

TEST_F(AdAnalyticsTest, FailuresAndMilestonesCarryTheirOwnFields) {
  // A video that cannot show: the error text comes first.
  Player::Expect("AdOffer/Offer");
  // Has to be set before Watch is tapped, because it applies to the next show.
  AdSdk::InjectFault(AdFault::FailNextShow);
  Player::Tap("AdOffer/Offer");
  Player::Tap("ConfirmPopup/Watch");
  Player::Wait(2s);
  // A load that fails: only the ad type's fields.
  AdSdk::InjectFault(AdFault::FailNextLoad);
  // The result of the load is dropped on purpose: the failure is looked for in the reports and not
  // in the task.
  Await(Session::Provider::RunAndGet<IAppLovinServiceProvider>())->LoadAd(AdType::Interstitial, 0).Forget();
  Player::Wait(3s);

  // Only the tracked counts of watched videos are milestones, each under its own name.
  const Ref<AdPromotion> offer = Promotion("TownShortOffer");
  // Of these three counts only 10 may leave a token. 7 and 11 show that the numbers around it are
  // not rounded to a milestone.
  for (const int count : {7, 10, 11}) Message::Advertising::Finished::Publish(offer, nullptr, count);
  // Without a promotion nothing is reported.
  Message::Advertising::UiTap::Publish(nullptr);
  // The count alone must not be enough: without a promotion it leaves no token, which the exact
  // list of milestones below confirms.
  Message::Advertising::Finished::Publish(nullptr, nullptr, 20);
  // An interstitial names where the player is: just arrived in the town, from nowhere in particular.
  Message::Advertising::UiElementShown::Publish(Promotion("Interstitial"));
  RunFor(10s);

  const auto failed = Find("watch_failure");
  ASSERT_TRUE(failed);
  // The message stands before the usual fields, unlike in a successful watch, where the source
  // comes first.
  EXPECT_EQ(KeysOf(*failed).front(), "failure_message");
  EXPECT_FALSE((*failed)["failure_message"].String().empty());
  EXPECT_EQ((*failed)["source"].String(), "TownShortOffer");

  const auto loadFailure = Find("load_failure");
  ASSERT_TRUE(loadFailure);
  const std::vector<std::string> keys = KeysOf(*loadFailure);
  EXPECT_EQ(std::vector(keys.begin(), keys.begin() + 3), (std::vector<std::string>{"ad_type", "ad_unit", "subtype"}));
  // A load belongs to no offer and no network has answered yet, so neither field may appear, not
  // even empty.
  EXPECT_FALSE(loadFailure->Contains("source"));
  EXPECT_FALSE(loadFailure->Contains("ad_network"));

  std::vector<std::string> milestones;
  // Revenue records in the same stream have no token and are skipped.
  for (const Json& record : Records(AnalyticsServer::Attribution))
    if (record.Contains("token")) milestones.push_back(record["token"].String());
  EXPECT_EQ(milestones, std::vector<std::string>{"tw7a10"});

  std::vector<std::string> sources;
  for (const Json& event : AdEvents())
    if (event["subtype"] == Json("show")) sources.push_back(event["source"].String());
  // The offer that failed to show has been reported with its own source, so the interstitial's is
  // searched for among several.
  EXPECT_NE(std::ranges::find(sources, "unknown"), sources.end());
  // The injected failures are ordinary results that get reported; none of them may be logged as an
  // error.
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(AdAnalyticsTest, AnInterstitialInTheTownCountsForTheFarmSessionFromItsFiveHundredthSecond) {
  const auto locations = Session::Service::Get<ILocationService>();
  const auto shownAt = [&](Seconds inTown) {
    // Waits on the location's own clock, because time has already passed in the town since the
    // start. The check that follows makes sure the wait did not run past the second that is meant.
    RunUntil([&] { return locations->TimeInLocation() >= inTown; }, 600s);
    EXPECT_EQ(locations->TimeInLocation(), inTown);
    Message::Advertising::UiElementShown::Publish(Promotion("Interstitial"));
  };
  // One second below the limit and then the limit itself: 499 still gives "unknown", while 500
  // already counts.
  shownAt(499s);
  shownAt(500s);
  RunFor(10s);
  std::vector<std::string> sources;
  for (const Json& event : AdEvents())
    if (event["subtype"] == Json("show") && event["ad_type"] == Json("Interstitial"))
      sources.push_back(event["source"].String());
  EXPECT_EQ(sources, (std::vector<std::string>{"unknown", "farm_session"}));
}

// A player of level 6, who may sail to Misty Cove.
class IslandAdAnalyticsTest : public AdAnalyticsTest {
  // Level 6, the flag for expeditions and the closed quests together stand for a player who has
  // got far enough to travel.
  std::string StartingState() const override {
    return R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 6, "energy": 200},
      "persistentData": {"expeditions_available": "true", "welcome_heard": "yes"}, "quests": {"closed": ["sow_wheat",
      "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish", "fill_order"],
      "lastClosed": "fill_order"}})";
  }
};

// Away from the town, an interstitial names the island it plays on.
TEST_F(IslandAdAnalyticsTest, AnInterstitialOnAnIslandCountsForTheLoadedLocation) {
  const auto [started, handler] = Await(LoadLocationCommand("location_1").Execute());
  ASSERT_TRUE(started);
  // The command returns once loading has begun. The current location must have changed before the
  // message is published, or the source would still be that of the town.
  Await(handler->WaitCompletion());
  ASSERT_EQ(LocationUtility::GetCurrentLocationType(), LocationType::PermanentExpedition);
  Message::Advertising::UiElementShown::Publish(Promotion("Interstitial"));
  RunFor(10s);
  std::vector<std::string> sources;
  for (const Json& event : AdEvents())
    if (event["subtype"] == Json("show") && event["ad_type"] == Json("Interstitial"))
      sources.push_back(event["source"].String());
  // Exactly one entry, so the journey itself must not have reported an interstitial.
  EXPECT_EQ(sources, std::vector<std::string>{"location_loaded"});
}

}  // namespace
}  // namespace Tidewell
