#include "base/stored/stored_reader.h"
#include "engine/assets/assets.h"
#include "engine/device/device_info.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/advertising/ad_calm_moment.h"
#include "game/analytics/advertising/ad_config.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "server/local_server.h"
#include "tests/support/killed_copy.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class AdTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    _closedAds = Player::SetClosesAds(false);
  }
  void TearDown() override {
    Player::SetClosesAds(_closedAds);
    ProfileTest::TearDown();
  }

  void StartAtLevel(int level) {
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": )" +
                   std::to_string(level) + R"(, "energy": 150}})");
  }

  Ref<IAdProvider> Ads() { return Await(Session::Provider::RunAndGet<IAdProvider>()); }
  static uint32_t Now() { return static_cast<uint32_t>(ITimeService::Now().UnixSeconds()); }

  // The town's offer once its video has loaded.
  Ref<AdPromotion> TownOffer() {
    Ref<AdPromotion> offer;
    Player::WaitUntil(
        [&] {
          return (offer = Await(Ads()->TryGetAvailablePromotionalByPlacement(AdPlacementType::TownShortOffer))) !=
                 nullptr;
        },
        [] { return "the town's offer never came"; });
    return offer;
  }

  // The town's offer asks first: the question's Watch starts its video.
  void Watch(const Ref<AdPromotion>& offer) {
    Ads()->TryShowPromotion(offer, nullptr, {}, false);
    Player::Tap("ConfirmPopup/Watch");
  }

  static Ref<AdPromotion> Offer(const Ref<AdPromotionalStateModel>& state, uint32_t now) {
    const auto config = Assets::Load<AdPromotionalConfig>("Ads/Promotions/TownShortOffer");
    return New<AdPromotion>(config, config->TryGetInterval(now, ITimeService::Now()), state, now);
  }

  bool _closedAds = true;
};

// What the ads will load is named ahead, to be downloaded with the place that registers them: the provider its
// config, the config its question and campaigns and then its promotions, a promotion what its triggers and then its
// conditions load.
TEST_F(AdTest, TheProviderItsConfigAndItsPromotionsNameWhatTheyLoad) {
  StartAtLevel(5);
  const auto keys = [](const Ref<Object>& object) {
    std::vector<std::string> keys;
    if (const auto holder = As<IAssetsHolder>(object))
      for (const AssetUid& asset : holder->GetAssets()) keys.push_back(asset.Key);
    return keys;
  };
  using Keys = std::vector<std::string>;
  EXPECT_EQ(keys(Ads()), Keys{AssetIdOf("Ads/Config")});
  EXPECT_EQ(keys(LoadStored(Json::Parse(R"({"$type": "AdProvider"})"))), Keys{});

  Keys configKeys{AssetIdOf("Ads/ConfirmPopup"), AssetIdOf("Ads/Campaigns")};
  for (const char* promotion : {"TownShortOffer", "Cafeteria", "EnergyBank", "DiamondBank", "Interstitial", "Billboard",
                                "LocationEnergySphere", "LocationShortOffer", "DailyGift"})
    configKeys.push_back(AssetIdOf(std::string("Ads/Promotions/") + promotion));
  EXPECT_EQ(keys(Assets::Load<AdConfig>("Ads/Config")), configKeys);

  AddAsset("TestAds/Probe.json", R"({"$type": "AdPromotionalConfig", "_adPlacementType": "Billboard",
    "_triggers": [{"$type": "LocationItemCreatedTrigger", "_locationItemConfigs": ["LocationItems/bench"]}],
    "_advancedConditions": [{"$type": "UserLevelCondition", "_indicatingLocationItemConfigs": ["LocationItems/silo"]},
                            {"$type": "UserLevelCondition"}]})");
  EXPECT_EQ(keys(Assets::Load<AdPromotionalConfig>("TestAds/Probe")),
            (Keys{"LocationItems/bench", "LocationItems/silo"}));
  EXPECT_EQ(keys(Assets::Load<AdPromotionalConfig>("Ads/Promotions/TownShortOffer")), Keys{});
}

// The town's two video marks keep clear of the counters and of each other, all through the bank marker's bob.
TEST_F(AdTest, TheTownsVideoMarksLeaveTheCountersClear) {
  StartAtLevel(3);
  const auto rect = [](const char* path) { return Scene::Find(path)->GetRect()->WorldRect(); };
  RunUntil([] { return Scene::Find("TownScreen/Diamonds/Plus/AdMarker/Mark")->IsActiveInHierarchy(); });
  RunUntil([] { return Scene::Find("TownScreen/AdOffer/Offer")->IsActiveInHierarchy(); });
  for (int frame = 0; frame < 120; ++frame) {
    Step(1);
    for (const char* mark : {"TownScreen/Diamonds/Plus/AdMarker/Mark", "TownScreen/AdOffer/Offer/Play"})
      for (const char* counter : {"TownScreen/Diamonds", "TownScreen/Coins", "TownScreen/Settings"})
        ASSERT_FALSE(rect(mark).Overlaps(rect(counter))) << mark << " over " << counter << " at frame " << frame;
    ASSERT_FALSE(rect("TownScreen/Diamonds/Plus/AdMarker/Mark").Overlaps(rect("TownScreen/AdOffer")))
        << "at frame " << frame;
  }
}

// Energy for a video is no offer at full energy: the town's clock waits, and comes as soon as some is spent.
TEST_F(AdTest, TheTownsEnergyVideoWaitsWhileTheEnergyIsFull) {
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 3, "energy": 200}})");
  TownOffer();
  RunFor(20s);
  EXPECT_FALSE(Scene::Find("TownScreen/AdOffer/Offer")->IsActiveInHierarchy());
  Await(SpendConsumablesCommand{
      .Consumables = {{Global::Config::Consumable::GetEnergyConfig(), 10}}, .SpendReason = "test", .DisablePopup = true}
            .Execute());
  RunUntil([] { return Scene::Find("TownScreen/AdOffer/Offer")->IsActiveInHierarchy(); });
}

TEST_F(AdTest, CohortsFollowThePurchasesOfTheLastDaysAndCampaignsMatchTheirFragmentInAnyCase) {
  StartAtLevel(1);
  const auto config = Assets::Load<AdConfig>("Ads/Config");
  for (const auto& [sum, cohort] : {std::pair{0u, AdCohorts::Zero},
                                    {4u, AdCohorts::Fish},
                                    {5u, AdCohorts::Dolphin},
                                    {19u, AdCohorts::Dolphin},
                                    {20u, AdCohorts::Whale},
                                    {50u, AdCohorts::ExtraWhale}})
    EXPECT_EQ(config->GetCohort(sum), cohort) << sum;

  const auto campaigns = Assets::Load<AdUnitsCampaignsConfig>("Ads/Campaigns");
  ASSERT_NE(campaigns->GetAdUnitsForCampaign("google_summer_sale"), nullptr);
  EXPECT_EQ(campaigns->GetAdUnitsForCampaign("google_summer_sale")->AndroidRewarded(), "1a2b3c4d5e6f7a83");
  EXPECT_EQ(campaigns->GetAdUnitsForCampaign("winter"), nullptr);
  EXPECT_EQ(campaigns->GetAdUnitsForCampaign(""), nullptr);
}

TEST_F(AdTest, AnOfferCutOffByTheGameGivesBackItsOneCountButKeepsTheDaysLimit) {
  StartAtLevel(3);
  const uint32_t now = Now();
  const auto state = New<AdPromotionalStateModel>();
  state->State = AdPromotionalState::Interrupted;
  state->LastStartedTime = state->LastActivatedTime = now - 60;
  state->DayCount = state->ShowedCount = 3;
  const auto offer = Offer(state, now);
  offer->CheckAndDropCounters(ITimeService::Now() + DeviceInfo::Current().UtcOffset);
  EXPECT_EQ(state->DayCount, 2);
  EXPECT_EQ(state->ShowedCount, 2);
  EXPECT_EQ(state->LastStartedTime, 0u);
  EXPECT_EQ(state->LastActivatedTime, 0u);
  EXPECT_TRUE(offer->CanStartByTime(now));

  // Nothing to give back: a count never goes below 0.
  state->State = AdPromotionalState::Interrupted;
  state->DayCount = state->ShowedCount = 0;
  Offer(state, now)->CheckAndDropCounters(ITimeService::Now() + DeviceInfo::Current().UtcOffset);
  EXPECT_EQ(state->DayCount, 0);
}

TEST_F(AdTest, AnOfferIsNewForFiveSecondsAndStartsOnlyWithinItsLimitsAndAfterItsPause) {
  StartAtLevel(3);
  const uint32_t now = Now();
  const auto state = New<AdPromotionalStateModel>();
  state->LastStartedTime = now - 4;
  EXPECT_TRUE(Offer(state, now)->IsFirstTimeStarted());
  state->LastStartedTime = now - 5;
  EXPECT_FALSE(Offer(state, now)->IsFirstTimeStarted());

  state->LastActivatedTime = now - 899;  // Five minutes of offer and ten of pause.
  EXPECT_FALSE(Offer(state, now)->CanStartByTime(now));
  state->LastActivatedTime = now - 900;
  EXPECT_TRUE(Offer(state, now)->CanStartByTime(now));
  state->DayCount = 3;
  EXPECT_FALSE(Offer(state, now)->CanStartByTime(now));
}

TEST_F(AdTest, ASecondTapWhileTheVideoShowsCountsNothingAndTheFirstStillPays) {
  StartAtLevel(3);
  const Ref<AdPromotion> offer = TownOffer();
  int finished = 0;
  const Subscription counting = Message::Advertising::Finished::Subscribe([&] { ++finished; });
  Watch(offer);
  Ads()->TryShowPromotion(offer, nullptr, {}, false);
  Player::Wait(1s);
  EXPECT_TRUE(AdSdk::IsShowing());
  Player::ExpectNo("ConfirmPopup");
  EXPECT_EQ(offer->StateModel()->ShowedCount, 1);

  Player::Wait(16s);
  Player::Tap("Screen/Close");
  Player::WaitUntil([] { return !AdSdk::IsShowing(); }, [] { return "the video stays"; });
  Player::Wait(1s);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(offer->State(), AdPromotionalState::Seen);
  EXPECT_EQ(Count("energy"), 155);
  EXPECT_EQ(SavedState()["video_ad"]["all_showed_count"].As<int>(), 1);
}

TEST_F(AdTest, AVideoThatCannotShowLeavesItsOfferToBeFoundInterruptedAndOfferedAgain) {
  StartAtLevel(3);
  const Ref<AdPromotion> offer = TownOffer();
  int interrupted = 0;
  const Subscription counting = Message::Advertising::Interrupted::Subscribe([&] { ++interrupted; });
  AdSdk::InjectFault(AdFault::FailNextShow);
  Watch(offer);
  Player::Wait(1s);
  EXPECT_FALSE(AdSdk::IsShowing());
  EXPECT_EQ(offer->State(), AdPromotionalState::Showing);
  EXPECT_NE(TownOffer(), nullptr);
  EXPECT_EQ(interrupted, 1);
  EXPECT_EQ(offer->StateModel()->ShowedCount, 0);  // Given back, as it restarts.
}

// An interstitial that falls due while a finger rests on the map waits, loaded and ready, however long; then it comes
// once, on the island that the player set off for, only after the island has loaded and the player has rested.
TEST_F(AdTest, AnInterstitialWaitsWhileAFingerIsDownAndWhileAnIslandLoads) {
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 8, "energy": 200},
      "persistentData": {"expeditions_available": "true", "welcome_heard": "yes"}, "quests": {"closed": ["sow_wheat",
      "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish", "fill_order"],
      "lastClosed": "fill_order"}})");
  int shown = 0;
  const Subscription counting = Message::Advertising::Open::Subscribe([&] { ++shown; });
  Player::Hold("ground", 10ms, Player::Release::No);
  RunFor(20s);
  EXPECT_FALSE(AdSdk::IsShowing());

  const auto [started, loading] = Await(LoadLocationCommand("location_1").Execute());
  ASSERT_TRUE(started);
  Player::LetGo();
  bool shownTooSoon = false;
  std::optional<TimeSpan> settled;
  Player::WaitUntil(
      [&] {
        const bool isBetween = !loading->IsCompleted() || LoadingScreenShows();
        if (isBetween)
          settled.reset();
        else if (!settled)
          settled = Time::RealTime();
        if (AdSdk::IsShowing() && (isBetween || Time::RealTime() - *settled < AdCalmMoment::QUIET)) shownTooSoon = true;
        return AdSdk::IsShowing();
      },
      [] { return "the interstitial never came on the island"; }, 60s);
  EXPECT_FALSE(shownTooSoon);
  EXPECT_EQ(LocationUtility::GetCurrentLocationType(), LocationType::PermanentExpedition);
  EXPECT_EQ(shown, 1);
}

// A price that waits for its second tap is a player making up his mind: a video that came then would read as the
// button's doing.
TEST_F(AdTest, AnInterstitialWaitsWhileAPriceWaitsForItsSecondTap) {
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 8, "energy": 200},
      "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat",
      "build_feed_mill", "feed_hens", "cook_dish", "fill_order"], "lastClosed": "fill_order"},
      "persistentData": {"expeditions_available": "true", "welcome_heard": "yes"}})");
  const Ref<SceneObject> price = SceneObject::Create("Price");
  ArmedPress armed;
  const auto keepArmed = [&] { armed.Arm(price.Get(), price, [] {}); };
  // On the island, where no lesson's arrow of the town stands, after the player's first touch; armed again before it
  // stands down, for longer than a video would take to come.
  Player::Tap("ground");
  keepArmed();
  ASSERT_TRUE(Await(LoadLocationCommand("location_1").Execute()).first);
  for (int round = 0; round < 12 && !AdSdk::IsShowing(); ++round) {
    RunFor(ArmedPress::ARMED_FOR - 500ms);
    keepArmed();
  }
  EXPECT_FALSE(AdSdk::IsShowing());
  armed.Disarm();
  Player::WaitUntil([] { return AdSdk::IsShowing(); }, [] { return "the interstitial never came"; }, 60s);
}

// The interstitial's cross stands over the town's settings button. The tap that closes the video, with its press and
// release in two frames or in one, closes the video and reaches nothing beneath; the next tap there opens the settings.
TEST_F(AdTest, TheTapThatClosesAnInterstitialReachesNothingBeneath) {
  for (const bool inOneFrame : {false, true}) {
    SCOPED_TRACE(inOneFrame ? "press and release in one frame" : "press and release in two frames");
    if (inOneFrame) RestartEngine();
    // No lesson's arrow stands in the town to put the video off.
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 8, "energy": 200},
        "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
        "fill_order", "quest:location_1_open_tutorial", "daily_boat_first", "stone_pier", "join_clan", "old_mine",
        "album_turtles", "album_flamingos", "album_seal", "fresh_bread", "hearty_meals", "meet_the_neighbour",
        "milk_the_cows", "churn_butter", "full_pantry"], "lastClosed": "fill_order"}})");
    const auto tapAt = [&](Vector2 point) {
      Input::FeedPointerMove(0, point);
      Step();
      Input::FeedPointerButton(0, true);
      if (!inOneFrame) Step();
      Input::FeedPointerButton(0, false);
      Step();
    };
    Player::Tap("ground");
    Player::WaitUntil([] { return AdSdk::IsShowing(); }, [] { return "the interstitial never came"; }, 60s);
    RunFor(FromSeconds(AdSdk::INTERSTITIAL_CLOSABLE_SECONDS + 1));
    const Vector2 cross = Player::Reach("Screen/Close");
    const Rect settings = CameraUtility::UiCamera()->WorldToScreen().ApplyToRect(
        Scene::Find("TownScreen/Settings")->GetRect()->WorldRect());
    ASSERT_TRUE(settings.Contains(cross));

    tapAt(cross);
    RunFor(2s);
    EXPECT_FALSE(AdSdk::IsShowing());
    EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement());
    Player::ExpectNo("SettingsPopupModel");

    tapAt(cross);
    Player::Expect("SettingsPopupModel");
    StopGame();
  }
}

// A tap that lands on the settings button in the very frame after an interstitial came up was made before the player
// could see the video: it opens the settings, beneath the video, whether its press and release come in two frames or
// in one, and the settings stand once the video is closed. A tap after the video's first moment opens nothing beneath.
TEST_F(AdTest, ATapMadeAsAnInterstitialComesUpDoesWhatItWasMeantFor) {
  for (const bool inOneFrame : {false, true}) {
    SCOPED_TRACE(inOneFrame ? "press and release in one frame" : "press and release in two frames");
    if (inOneFrame) RestartEngine();
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 8, "energy": 200},
        "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
        "fill_order", "quest:location_1_open_tutorial", "daily_boat_first", "stone_pier", "join_clan", "old_mine",
        "album_turtles", "album_flamingos", "album_seal", "fresh_bread", "hearty_meals", "meet_the_neighbour",
        "milk_the_cows", "churn_butter", "full_pantry"], "lastClosed": "fill_order"}})");
    const Vector2 settings = Player::Reach("TownScreen/Settings");
    const auto tapAt = [&](Vector2 point) {
      Input::FeedPointerMove(0, point);
      Input::FeedPointerButton(0, true);
      if (!inOneFrame) Step();
      Input::FeedPointerButton(0, false);
      Step();
    };
    Player::Tap("ground");
    Player::WaitUntil([] { return AdSdk::IsShowing(); }, [] { return "the interstitial never came"; }, 60s);
    tapAt(settings);
    RunFor(FromSeconds(AdSdk::INTERSTITIAL_CLOSABLE_SECONDS + 1));
    EXPECT_TRUE(AdSdk::IsShowing());
    Player::Tap("Screen/Close");
    RunFor(2s);
    EXPECT_FALSE(AdSdk::IsShowing());
    Player::Expect("SettingsPopupModel");
    StopGame();
  }
}

TEST_F(AdTest, AnEmptyEntryOfTheSystemsWithoutAdsRestrictsNobodyButAPartOfTheSystemsNameDoes) {
  StartAtLevel(3);
  const std::string system = Session::Service::Get<IDeviceService>()->OsFullName();
  ASSERT_GE(system.size(), 3u);
  for (const auto& [list, enabled] : {std::pair{std::string("Plan 9;"), true}, {";" + system.substr(0, 3), false}}) {
    StopGame();
    BeginGame();
    Server().Server().EnvironmentOverrides().Set("ads_ignoring_os_versions", list);
    RunUntilLaunched();
    EXPECT_EQ(Ads()->IsEnabled(), enabled) << list;
  }
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A copy of the game is killed at some frame between the tap on the town's offer and a while after its video: the
// next start holds the reward at most once, and only with the offer seen.
class AdKillTest : public AdTest, public testing::WithParamInterface<int> {
protected:
  // Runs in the copy.
  void WatchFor(int frames) {
    StartAtLevel(3);
    Watch(TownOffer());
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      if (frame == 16 * 60) Player::Click("Screen/Close");  // Once the reward has come.
    }
  }
};

TEST_P(AdKillTest, TheRewardIsHeldAtMostOnceAndOnlyWithTheOfferSeen) {
  // Spread over the video, its reward, the close and the next writes, some 23 seconds of frames.
  const int frames = 1 + GetParam() * 150;
  ASSERT_TRUE(PlayInACopyAndKillIt([&] { WatchFor(frames); }));

  RestartEngine();
  StartGame();
  RunFor(5s);
  const Json state = SavedState();
  const int energy = state["consumables"]["energy"].As<int>();
  const Json& offer = state["video_ad"]["promotional"]["town_short_offer"];
  EXPECT_TRUE(energy == 150 || energy == 155) << energy << " after " << frames;
  if (energy == 155) EXPECT_EQ(offer["state"].As<int>(), static_cast<int>(AdPromotionalState::Seen)) << frames;
  EXPECT_LE(state["video_ad"].Get<int>("all_showed_count"), 1);
  if (GetParam() == 9) EXPECT_EQ(energy, 155) << "the last moment lies after the reward was written";
}

INSTANTIATE_TEST_SUITE_P(AtTenMoments, AdKillTest, testing::Range(0, 10));

}  // namespace
}  // namespace Tidewell
