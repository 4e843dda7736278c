/*
 * Drives the rate-us question through a running game: a test publishes the messages that can raise
 * it, lets game time pass and looks for RateUsPopupModel among the shown elements. The fixture
 * puts its own config in place before a test starts the game, so the tests reckon with a cooldown
 * of 30 and known levels. Player taps or a hide command then close the popup, and the tests read
 * the reason from the ClosePopup message. Time is shared by all the steps of a test, so the order
 * and length of the waits decide whether a cooldown is still on.
 */
#include "engine/device/platform.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/popups/level_up_popup.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/player/rate_model.h"
#include "game/rate_us/rate_us_messages.h"
#include "game/rate_us/rate_us_popup.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class RateUsTest : public ProfileTest {
protected:
  RateUsTest() {
    // With these numbers level 5 is under the minimum, 11 is past it but off the step of 5, and
    // 15, 20, 25 and 30 can ask.
    SetContent(
        "social/rate_us/IRateUsConfig.json",
        R"({"$type": "RateUsConfig", "_cooldownDuration": 30, "_minTriggerUserLevel": 10, "_userLevelStep": 5})");
  }

  static RecordingDesktop& Desktop() { return *Cast<RecordingDesktop>(Platform::Desktop()); }

  // Looking costs a second of game time, which gives a question just raised the time to appear;
  // count it when adding up a cooldown.
  bool IsAsked() {
    RunFor(1s);
    return Session::Service::Get<IUiService>()->ElementIsShown<RateUsPopupModel>();
  }

  // Publishes the message alone, with an empty reward container, so a test can name levels in any
  // order without earning them.
  bool IsAskedAt(int level) {
    Message::UserLevel::Increased::Publish(level, LevelUpContainer{});
    return IsAsked();
  }
};

TEST_F(RateUsTest, AMomentInTheCooldownWaitsForItsEndAndARatingEndsTheQuestions) {
  StartGame();
  std::vector<RateUsCloseReason> closes;
  // Declared after the vector it fills, so it is destroyed first and the captured reference never
  // outlives its target.
  const Subscription closing = Message::RateUs::ClosePopup::Subscribe(
      [&](const Message::RateUs::ClosePopup& message) { closes.push_back(message.Reason); });
  EXPECT_FALSE(IsAskedAt(5));
  EXPECT_FALSE(IsAskedAt(11));
  ASSERT_TRUE(IsAskedAt(15));
  Player::Tap("Close");
  EXPECT_FALSE(IsAskedAt(20));

  RunFor(31s);
  // No new level is published here: the popup is the one level 20 raised during the cooldown, held
  // until the 31 seconds ran out.
  ASSERT_TRUE(IsAsked());
  Player::Tap("Close");
  EXPECT_FALSE(IsAskedAt(25));

  RunFor(31s);
  ASSERT_TRUE(IsAsked());
  Player::Tap("Rate");
  // Longer than the cooldown, so the refusal at level 30 below can only come from the rating.
  RunFor(40s);
  EXPECT_TRUE(Model<IRateModel>()->RateWindowShowed());
  EXPECT_EQ(closes, std::vector({RateUsCloseReason::Tap, RateUsCloseReason::Tap, RateUsCloseReason::Five}))
      << "each showing reports how it was closed";
  EXPECT_FALSE(IsAskedAt(30));
}

// The support button asks the player to report the problem instead, in a dialog with only its OK; a popup closed
// any other way says so.
TEST_F(RateUsTest, SupportOffersAReportAndAnyOtherCloseIsAClickOut) {
  StartGame();
  std::vector<RateUsCloseReason> closes;
  const Subscription closing = Message::RateUs::ClosePopup::Subscribe(
      [&](const Message::RateUs::ClosePopup& message) { closes.push_back(message.Reason); });
  const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
  ASSERT_TRUE(IsAskedAt(15));
  // Hides the popup without touching its buttons, which is what reports ClickOut.
  Await(HideElementCommand(elements->ActiveElement()).Execute());
  RunFor(1s);
  EXPECT_EQ(closes, std::vector({RateUsCloseReason::ClickOut}));
  EXPECT_FALSE(IsAskedAt(20));

  RunFor(31s);
  ASSERT_TRUE(IsAsked());
  Player::Tap("Support");
  RunFor(1s);
  const auto dialog = elements->ActiveElement();
  ASSERT_TRUE(dialog);
  const auto confirmation = As<ConfirmDialogPopupModel>(dialog->Model());
  ASSERT_TRUE(confirmation);
  EXPECT_EQ(confirmation->HeaderTextKey, "options_popup.help");
  EXPECT_EQ(confirmation->MessageTextKey, "prompt.report_a_bug");
  EXPECT_TRUE(confirmation->CancelButtonDisable);
  EXPECT_TRUE(confirmation->OnOk);
  EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementIsShown<RateUsPopupModel>());
  EXPECT_EQ(closes, std::vector({RateUsCloseReason::ClickOut, RateUsCloseReason::OneFour}));
}

// On a desktop with nothing to open the store's page with, Rate says so in the game's own alert, naming the page,
// rather than do nothing or show the system's box.
TEST_F(RateUsTest, ARatingThatTheDesktopCannotOpenSaysSo) {
  Desktop().OpensUrls = false;
  StartGame();
  ASSERT_TRUE(IsAskedAt(15));
  Player::Tap("Rate");
  Player::Expect("AlertPopupModel");
  Player::Expect("\"Nothing to open it with\"");
  Player::Expect("\"" + std::string(Global::Links::RATE_APP) + "\"");
  EXPECT_TRUE(Desktop().ShownBoxes.empty());
}

// The level that asks comes first: while its popup waits for the finger on the map, the question waits too, and it
// comes once the level's popup has been closed.
TEST_F(RateUsTest, TheQuestionOfALevelFollowsThatLevelsPopupThatWaitedItsTurn) {
  // Replaces the fixture's config before the start, so that the first level gained, 2, already
  // asks.
  SetContent("social/rate_us/IRateUsConfig.json",
             R"({"$type": "RateUsConfig", "_cooldownDuration": 30, "_minTriggerUserLevel": 2, "_userLevelStep": 1})");
  StartGame();
  const auto levels = Session::Provider::Get<IUserLevelProvider>();
  const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
  Input::FeedPointerMove(0, {640, 700});
  Input::FeedPointerButton(0, true);
  RunFor(100ms);
  // Real experience is granted here, exactly what the level still lacks: with 10 needed and 4 held
  // it would be 6. A bare message would not bring the level's own popup into play.
  AddConsumablesCommand gain;
  gain.Consumables = {{Global::Config::Consumable::GetExperienceConfig(),
                       levels->LevelUpExperienceQuantity() - levels->ExperienceCount()}};
  gain.SourceActionName = "crop_finished";
  gain.Execute().Forget();
  RunFor(3s);
  ASSERT_EQ(levels->LevelCount(), 2);
  ASSERT_TRUE(levels->IsPopupDelayed());
  EXPECT_FALSE(IsAsked());

  // Lifting the finger releases what the press above held back.
  Input::FeedPointerButton(0, false);
  bool levelShown = false;
  // Closes popups one at a time, with three seconds for the next to arrive, and ends when none is
  // left. Meeting the question breaks out with it still open, for the last check to find.
  for (RunFor(3s); const auto popup = elements->ActiveElement(); RunFor(3s)) {
    if (As<RateUsPopupModel>(popup->Model())) break;
    levelShown = levelShown || As<LevelUpPopupModel>(popup->Model());
    EXPECT_FALSE(IsAsked()) << "asked over the level's popup";
    Await(HideElementCommand(popup).Execute());
  }
  // Fails if the question came first, since the loop would have stopped before seeing the level's
  // popup.
  EXPECT_TRUE(levelShown);
  EXPECT_TRUE(IsAsked());
}

TEST_F(RateUsTest, AnUnderwaterRunEndedAmongTheFirstThreeAsksOnce) {
  StartGame();
  const auto closeRun = [](LocationType type, std::optional<int> place) {
    // The place goes out before the run closes; without one, only the closing is published.
    if (place) Message::Underwater::GiveFinalRewards::Publish(*place);
    const auto run = New<EventLocationData>();
    run->Uid = "reef";
    run->LocationType = type;
    Message::Location::Event::Closed::Publish(run);
  };
  closeRun(LocationType::UnderWater, 4);
  EXPECT_FALSE(IsAsked());
  // A winning place in another type of event does not ask.
  closeRun(LocationType::TemporaryExpedition, 1);
  EXPECT_FALSE(IsAsked());
  closeRun(LocationType::UnderWater, 2);
  ASSERT_TRUE(IsAsked());
  Player::Tap("Close");
  // Outlasts the cooldown, so the missing place alone explains the silence that follows.
  RunFor(31s);
  closeRun(LocationType::UnderWater, std::nullopt);
  EXPECT_FALSE(IsAsked()) << "the place counts for one run only";
}

TEST_F(RateUsTest, AForcedQuestionComesOnceInTheSecondSession) {
  Preferences::SetInt("RATE_US_FORCE", 1);
  Preferences::SetString("RATE_US_MIN_VERSION", "0.1.0");
  StartGame();
  EXPECT_FALSE(IsAsked());
  RestartGame();
  EXPECT_TRUE(IsAsked());
  // The second session's popup was never answered, yet it does not return: being shown once is
  // enough.
  RestartGame(1h);
  EXPECT_FALSE(IsAsked());
}

}  // namespace
}  // namespace Tidewell
