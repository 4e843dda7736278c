#include "engine/assets/assets.h"
#include "engine/device/device_info.h"
#include "engine/mobile/ad_sdk.h"
#include "game/analytics/advertising/ad_config.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/core/messages/advertising_messages.h"
#include "game/core/session/session.h"
#include "game/profile/state/state_model.h"
#include "game/services/time/i_time_service.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class AdTest : public ProfileTest {
protected:
  void StartAtLevel(int level) {
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": )" +
                   std::to_string(level) + R"(, "energy": 200}})");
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

  static Ref<AdPromotion> Offer(const Ref<AdPromotionalStateModel>& state, uint32_t now) {
    const auto config = Assets::Load<AdPromotionalConfig>("Ads/Promotions/TownShortOffer");
    return New<AdPromotion>(config, config->TryGetInterval(now, ITimeService::Now()), state, now);
  }
};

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
  Ads()->TryShowPromotion(offer, nullptr, {}, false);
  Ads()->TryShowPromotion(offer, nullptr, {}, false);
  Player::Wait(1s);
  EXPECT_TRUE(AdSdk::IsShowing());
  EXPECT_EQ(offer->StateModel()->ShowedCount, 1);

  Player::Wait(16s);
  Player::Tap("Screen/Close");
  Player::WaitUntil([] { return !AdSdk::IsShowing(); }, [] { return "the video stays"; });
  Player::Wait(1s);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(offer->State(), AdPromotionalState::Seen);
  EXPECT_EQ(Count("energy"), 205);
  EXPECT_EQ(SavedState()["video_ad"]["all_showed_count"].As<int>(), 1);
}

TEST_F(AdTest, AVideoThatCannotShowLeavesItsOfferToBeFoundInterruptedAndOfferedAgain) {
  StartAtLevel(3);
  const Ref<AdPromotion> offer = TownOffer();
  int interrupted = 0;
  const Subscription counting = Message::Advertising::Interrupted::Subscribe([&] { ++interrupted; });
  AdSdk::InjectFault(AdFault::FailNextShow);
  Ads()->TryShowPromotion(offer, nullptr, {}, false);
  Player::Wait(1s);
  EXPECT_FALSE(AdSdk::IsShowing());
  EXPECT_EQ(offer->State(), AdPromotionalState::Showing);
  EXPECT_NE(TownOffer(), nullptr);
  EXPECT_EQ(interrupted, 1);
  EXPECT_EQ(offer->StateModel()->ShowedCount, 0);  // Given back, as it restarts.
}

}  // namespace
}  // namespace Tidewell
