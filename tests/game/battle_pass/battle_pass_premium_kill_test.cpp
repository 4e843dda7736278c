#include "engine/mobile/purchase_store.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "tests/game/battle_pass/battle_pass_test.h"
#include "tests/support/killed_copy.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A copy of the game is killed at some frame after the press on the season pass's button: the store has confirmed at
// once, and the premium and its purchase may not have reached the server yet. The next start must hold the premium
// track and one purchase when the store took the payment, and neither otherwise.
class BattlePassPremiumKillTest : public BattlePassFeedTest, public testing::WithParamInterface<int> {
protected:
  static void TryCloseTheBoughtPopup() { TapIfShown("BattlePassPremiumBoughtPopupModel"); }

  // Runs in the copy.
  void BuyFor(int frames) {
    StartWithState(LevelSevenFarm);
    AwaitStartedSeason();
    PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
    BuyPremiumBattlePassCommand("battlepass_premium", Season(), BattlePassSourceType::Offer).Execute().Forget();
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      if (frame % 30 == 29) TryCloseTheBoughtPopup();
    }
  }
};

TEST_P(BattlePassPremiumKillTest, ThePremiumTrackIsThereOnceWhenPaidAndNeverOtherwise) {
  const int frames = GetParam() * 30;
  ASSERT_TRUE(PlayInACopyAndKillIt([&] { BuyFor(frames); }));

  RestartEngine();
  StartGame();
  AwaitStartedSeason();
  for (int second = 0; second < 15; ++second) {
    RunFor(1s);
    TryCloseTheBoughtPopup();
  }
  const Json state = SavedState();
  const bool paid = state["purchases"].Size() == 1;
  EXPECT_EQ(state["battlepass"]["events"]["bp_harbour"].Get<bool>("premium"), paid) << "after " << frames;
  EXPECT_EQ(Season()->IsPremium(), paid) << "after " << frames;
  EXPECT_LE(state["purchases"].Size(), 1u) << "after " << frames;
  EXPECT_TRUE(PurchaseStore::Unfinished().empty()) << "after " << frames;

  RestartGame();
  AwaitStartedSeason();
  RunFor(10s);
  EXPECT_EQ(SavedState()["purchases"].Size(), paid ? 1u : 0u) << "granted once";
  EXPECT_EQ(Season()->IsPremium(), paid);
}

INSTANTIATE_TEST_SUITE_P(AtTenMoments, BattlePassPremiumKillTest, testing::Range(0, 10));

}  // namespace
}  // namespace Tidewell
