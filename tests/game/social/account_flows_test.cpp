/*
 * Plays account flows in a running game and checks what comes out at the far end: events received
 * by the local analytics server, popups on screen and saved preferences. Messages are published
 * straight onto the game's message types, time is run on so that reports can arrive, and the
 * fixture then picks the records out by type or name. Order matters in the migration checks,
 * because the errors published before a finish decide how that finish is reported, and the next
 * finish starts with none of them.
 */
#include "engine/canvas/graphics/image.h"
#include "engine/mobile/apple_sign_in.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/migration/check_fb_login_migration_command.h"
#include "game/profile/state/state_messages.h"
#include "game/services/localization/language_commands.h"
#include "game/social/apple/apple_sign_in_button.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/re_login_dialog_popup.h"
#include "game/ui/popups/settings/settings_popup.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class AccountFlowsTest : public ProfileTest {
protected:
  // An event matches when either its type or its name equals the word asked for, so one lookup
  // serves both sources. Matches keep the order in which the server lists them.
  std::vector<Json> Records(const char* source, const std::string& type) {
    std::vector<Json> events;
    for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(source))
      if (record.Event["type"] == Json(type) || record.Event["name"] == Json(type)) events.push_back(record.Event);
    return events;
  }

  // Time is run on first so that a report just published can reach the server. With no migration
  // event it gives a default Json instead of calling back() on an empty vector.
  Json LastMigration() {
    RunFor(3s);
    const auto events = Records(AnalyticsServer::Intake, "migration");
    return events.empty() ? Json() : events.back();
  }
};

TEST_F(AccountFlowsTest, EveryMigrationIsReportedWithWhatWentWrongFirst) {
  StartGame();
  // The start makes a migration of its own, which is reported as a success with an empty error.
  const Json start = LastMigration();
  EXPECT_EQ(start["subtype"], Json("migrated"));
  EXPECT_EQ(start["error"], Json(""));
  EXPECT_EQ(start["is_engine_version"], Json("True"));
  EXPECT_EQ(start["subject"], Json("town"));

  using namespace Message::Location::Migration;
  // Failed turns the errors published before it into the report, each followed by a newline, which
  // gives "first path\nsecond path\n".
  ErrorOccured::Publish("first path");
  ErrorOccured::Publish("second path");
  Failed::Publish();
  Finished::Publish("town", "");
  const Json failed = LastMigration();
  EXPECT_EQ(failed["subtype"], Json("failed"));
  EXPECT_EQ(failed["error"], Json("first path\nsecond path\n"));

  // No Failed is published here: the Facebook failure alone changes the subtype. Its sentence
  // leads because it came first, and the two paths of the last migration are gone.
  FacebookLoginFailed::Publish("123", "an:42");
  ErrorOccured::Publish("a path");
  Finished::Publish("town", "");
  const Json conflict = LastMigration();
  EXPECT_EQ(conflict["subtype"], Json("facebookLoginFailed"));
  EXPECT_EQ(conflict["error"], Json("Failed login to facebook. Facebook id: 123. State id: an:42.\na path\n"));

  // A failure with no error before it stays a clean migration; a visit's farm names whose it was.
  Failed::Publish();
  // With a farm's id as second argument the subject is no longer the "town" passed as the first,
  // and the id comes back in farm_user_id_error.
  Finished::Publish("town", "100000000000001");
  const Json visit = LastMigration();
  EXPECT_EQ(visit["subtype"], Json("migrated"));
  EXPECT_EQ(visit["subject"], Json("brisk_meadow"));
  EXPECT_EQ(visit["farm_user_id_error"], Json("100000000000001"));
}

TEST_F(AccountFlowsTest, DiamondsSpentLevelsAndTheBankReachTheAppEvents) {
  StartGame();
  const std::string diamond = Global::Config::Consumable::GetDiamondConfig()->Uid();
  // Of the three changes this one alone is both in diamonds and negative, so -5 is reported as the
  // text "5". The gain of 3 diamonds and the 9 coins spent must add no record, hence the exact
  // count of 1 below.
  Message::State::ConsumableSet::Publish(
      ConsumableSetContainer{.Subtype = "speed_up", .ChangeType = diamond, .Amount = -5, .Item = "field"});
  Message::State::ConsumableSet::Publish(
      ConsumableSetContainer{.Subtype = "harvest", .ChangeType = diamond, .Amount = 3});
  Message::State::ConsumableSet::Publish(ConsumableSetContainer{.Subtype = "buy", .ChangeType = "coin", .Amount = -9});
  Message::UserLevel::Increased::Publish(4, LevelUpContainer{});
  RunFor(20s);
  const auto spent = Records(AnalyticsServer::AppEvents, "spend_credits");
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0]["parameters"]["amount"], Json("5"));
  EXPECT_EQ(spent[0]["parameters"]["reason"], Json("speed_up"));
  EXPECT_EQ(spent[0]["parameters"]["item"], Json("field"));
  const auto levels = Records(AnalyticsServer::AppEvents, "levelup");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.back()["parameters"]["level"], Json("4"));
}

TEST_F(AccountFlowsTest, AForcedLogoutOffersToConnectAgainAtTheNextTownEntryOnce) {
  StartGame();
  // The key stands for a forced logout, and it has to be saved before the restart for the next
  // start to find it.
  Preferences::SetInt("CheckFbLoginMigrationCommand", 1);
  Preferences::Save();
  RestartGame();
  const auto ui = Session::Service::Get<IUiService>();
  RunUntil([&] { return ui->ElementIsShown<ReLoginDialogPopupModel>(); });
  Player::Expect("\"Connect again to get back to it.\"");
  Player::Tap("Close");
  RunUntil([&] { return !ui->ElementIsShown<ReLoginDialogPopupModel>(); });
  RunFor(1s);
  EXPECT_FALSE(Preferences::HasKey("CheckFbLoginMigrationCommand"));
  RestartGame();
  // An absence cannot be waited for, so the popup gets a fixed time to appear before it is ruled
  // out.
  RunFor(5s);
  EXPECT_FALSE(ui->ElementIsShown<ReLoginDialogPopupModel>());
}

TEST_F(AccountFlowsTest, TheAppleButtonShowsOnlyWhereThePlatformHasItWithThePictureOfTheLanguage) {
  StartGame();
  // The command is not awaited, since the test has to go on and work with the popup it opens.
  ShowSettingsPopupCommand{}.Execute().Forget();
  Player::Expect("SocialConnect");
  Player::ExpectNo("AppleSignIn");
  Player::Tap("Close");
  RunFor(1s);

  // Support and language both change while the popup is closed, so the next opening finds them in
  // place.
  AppleSignInPlatform::Current().IsSupported = true;
  Await(SetLanguageCommand{Language::DE}.Execute());
  ShowSettingsPopupCommand{}.Execute().Forget();
  Player::Expect("AppleSignIn");
  const auto button = Scene::FindFirst<AppleSignInButton>();
  ASSERT_TRUE(button);
  const auto picture = button->Owner()->GetComponent<Image>()->GetSprite();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Address(), "Settings/Art/AppleSignIn.DE");
}

}  // namespace
}  // namespace Tidewell
