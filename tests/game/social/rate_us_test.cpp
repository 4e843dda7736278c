/*
 * Drives the rating question through a running game: level-up messages are published, the popup is
 * looked for, and its buttons are tapped. The tests share a config of a 30 second cooldown,
 * minimum level 10 and step 5, set in the constructor because it must be there before StartGame.
 */
#include "engine/device/platform.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/profile/player/rate_model.h"
#include "game/social/rate_us/rate_us_popup.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class RateUsTest : public ProfileTest {
protected:
  RateUsTest() {
    SetContent(
        "social/rate_us/IRateUsConfig.json",
        R"({"$type": "RateUsConfig", "_cooldownDuration": 30, "_minTriggerUserLevel": 10, "_userLevelStep": 5})");
  }

  // Static, so that the captureless lambdas given to WaitUntil can call it.
  static RecordingDesktop& Desktop() { return *Cast<RecordingDesktop>(Platform::Desktop()); }

  // Each call moves the game on by a second, which also counts toward a running cooldown.
  bool IsAsked() {
    RunFor(1s);
    return Session::Service::Get<IUiService>()->ElementIsShown<RateUsPopupModel>();
  }

  bool IsAskedAt(int level) {
    Message::UserLevel::Increased::Publish(level, LevelUpContainer{});
    return IsAsked();
  }
};

TEST_F(RateUsTest, AMomentInTheCooldownWaitsForItsEndAndARatingEndsTheQuestions) {
  StartGame();
  // Level 5 is under the minimum, 11 is past it but off the step of 5, and 15 meets both.
  EXPECT_FALSE(IsAskedAt(5));
  EXPECT_FALSE(IsAskedAt(11));
  ASSERT_TRUE(IsAskedAt(15));
  Player::Tap("Close");
  EXPECT_FALSE(IsAskedAt(20));

  RunFor(31s);
  // No new level is published here, so this popup can only come from the moment held back at 20.
  ASSERT_TRUE(IsAsked());
  Player::Tap("Rate");
  // Outlasts the 30 second cooldown, so the silence at 25 comes from the rating.
  RunFor(40s);
  EXPECT_TRUE(Model<IRateModel>()->RateWindowShowed());
  EXPECT_FALSE(IsAskedAt(25));
}

// On a desktop with nothing to open the store's page with, Rate says so, naming the page, rather than do nothing.
TEST_F(RateUsTest, ARatingThatTheDesktopCannotOpenSaysSo) {
  Desktop().OpensUrls = false;
  StartGame();
  ASSERT_TRUE(IsAskedAt(15));
  Player::Tap("Rate");
  Player::WaitUntil([] { return !Desktop().ShownBoxes.empty(); }, [] { return "no message"; });
  EXPECT_EQ(Desktop().ShownBoxes[0].Title, "Nothing to open it with");
  EXPECT_TRUE(Desktop().ShownBoxes[0].Message.contains(Global::Links::RATE_APP));
}

TEST_F(RateUsTest, AForcedQuestionComesOnceInTheSecondSession) {
  Preferences::SetInt("RATE_US_FORCE", 1);
  Preferences::SetString("RATE_US_MIN_VERSION", "0.1.0");
  StartGame();
  EXPECT_FALSE(IsAsked());
  RestartGame();
  EXPECT_TRUE(IsAsked());
  RestartGame(1h);
  EXPECT_FALSE(IsAsked());
}

}  // namespace
}  // namespace Tidewell
