/*
 * Binds the device's farm to a Facebook or Apple account through the real popups and server calls,
 * and checks who is played afterwards and what the server has stored. The Facebook tests save a
 * farm, set what the read proxy says of the account's own farm, create the account, and wait for
 * the game to reload. The Apple tests script the platform's next answer and run the sign-in
 * command, then look at the server's map of Apple ids. Faults set on the server stand in for
 * failed or garbled replies.
 */
#include "engine/mobile/apple_sign_in.h"
#include "engine/mobile/social_sdk.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/profile/conflicts/state_conflict_resolution.h"
#include "game/profile/migration/check_fb_login_migration_command.h"
#include "game/profile/migration/state_choice/clarify_state_migration_command.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_service.h"
#include "game/social/apple/apple_sign_in_command.h"
#include "game/social/apple/apple_sign_in_service.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/ui_messages.h"
#include "server/local_server.h"
#include "server/state/state_store.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class AccountBindingTest : public ProfileTest {
protected:
  // The read proxy's answer for the account's record: its farm's summary, or no farm.
  void ReadProxyAnswers(std::string records) {
    // The address is set before the reload so that the reloaded game uses it, and the answer is
    // put in place after that. It repeats without limit, so however often the game asks, it hears
    // the same. The reload also means that a test must save its farm before calling this.
    Server().Server().EnvironmentOverrides().Set("state_server_read_proxy", "https://tidewell.local/proxy");
    ReloadGame();
    Server().Fail({.What = ServerFault::Kind::Reply,
                   .Path = "/proxy/",
                   .Count = ServerFault::Always,
                   .Body = std::move(records)});
  }

  // Gives the id the game plays under at the moment of the call, so tests that need the device's
  // own id store it before they bind an account.
  std::string DeviceId() { return Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id(); }

  // Until the game has reloaded as that player, and taken taps again.
  void RunUntilPlayedAs(const std::string& id) {
    // The stored user id tells when the switch has happened. The ten seconds after it leave the
    // reload time to finish before the greeting is passed.
    RunUntil([&] { return Preferences::GetString(Global::Preferences::USER_ID) == id; });
    RunFor(10s);
    PassTheGreeting();
  }

  // Makes an account through the network's card.
  void CreateAccount(const std::string& email) {
    // The login cannot finish until the card is filled in, which this same method does next, so
    // awaiting it here would never end.
    Session::Service::Get<IFacebookService>()->Login().Forget();
    RunUntil([] { return SocialSdk::IsCardShown(); });
    Player::Tap("Login/Create");
    for (const auto& [field, text] : {std::pair("Create/Name", "Ann"),
                                      {"Create/Email", email.c_str()},
                                      {"Create/Password", "sea-shanty"},
                                      {"Create/Repeat", "sea-shanty"}}) {
      // Typing goes to the field in focus, so each one is tapped first.
      Player::Tap(field);
      Player::Type(text);
    }
    Player::Tap("Create/Submit");
    Player::Tap("Consent/Continue");
  }

  std::optional<Json> Stored(const std::string& id) {
    // Reads the server's own store and not the game's copy. A player without a record gives no
    // value, so a test must check for one before dereferencing unless the record is sure to exist.
    const auto record = Server().Server().States().Find("state", id);
    return record ? std::optional(record->Document) : std::nullopt;
  }
};

TEST_F(AccountBindingTest, ANewAccountTakesTheFarmAndTheGameReloadsAsIt) {
  StartGame();
  const std::string device = DeviceId();
  SetCount("coin", 1234);
  // The count must be on the server before the next line, as that reloads the game.
  SavedState();
  // An empty list says that the account has no farm, so the device's farm is taken over without a
  // question.
  ReadProxyAnswers("[]");
  CreateAccount("ann@example.org");
  const std::string account = Server().Server().SocialAccountOf("ann@example.org");
  RunUntilPlayedAs(account);

  EXPECT_EQ(Count("coin"), 1234);
  EXPECT_EQ(Preferences::GetString(Global::Preferences::USER_ID), account);
  // Texts travel without quotes, so the server keeps a numeric id as a number; the game reads it back as text.
  EXPECT_EQ((*Stored(device))["redirectedTo"].As<std::string>(), account);
  // The link is kept in both directions: the device's record points to the account, and the
  // account's record points back.
  EXPECT_EQ((*Stored(account))["redirectedFrom"], Json(device));
  EXPECT_EQ(TakeErrors(), 0);
}

// When the farm cannot be copied to the account, the device's link to the account is taken back before the game
// reloads, so the reload plays the farm that was in play, not an empty one of the account.
TEST_F(AccountBindingTest, ACopyThatFailsTakesTheLinkBackAndReloadsIntoTheFarmInPlay) {
  StartGame();
  const std::string device = DeviceId();
  SetCount("coin", 1234);
  SavedState();
  ReadProxyAnswers("[]");
  // The error repeats on each request, so a retry cannot save the copy.
  Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/adapters/set-state", .Count = ServerFault::Always});
  CreateAccount("dora@example.org");
  // The wait is for the log line, as the user id is not going to change here and waiting for it
  // would never end.
  RunUntil([this] { return WasLogged("Failed to assign facebook state"); });
  RunFor(10s);
  PassTheGreeting();

  EXPECT_EQ((*Stored(device))["redirectedTo"].As<std::string>(), "");
  EXPECT_EQ(DeviceId(), device);
  EXPECT_EQ(Count("coin"), 1234);
  // Taking the link back includes logging out of the network; otherwise the game would still count
  // as bound to an account that holds no copy of the farm.
  EXPECT_FALSE(Session::Service::Get<IFacebookService>()->IsUserLoggedIn());
  EXPECT_GT(TakeErrors(), 0);
}

TEST_F(AccountBindingTest, AnAccountWithAGrownFarmOfItsOwnAsksWhichToKeep) {
  StartGame();
  // The device's farm is at level 5 and the account's at level 6. The differing levels let the
  // last check tell which farm the account's record holds.
  SetCount("level", 5);
  SavedState();
  RestartGame();
  ReadProxyAnswers(
      R"([{"_id": "1", "consumables": {"level": 6, "xp": 40, "coin": 900, "diamond": 12}, "sessionTime": 0}])");
  CreateAccount("cleo@example.org");
  Player::Expect("KeepCloud");
  Player::Expect("\"Which farm do you want to keep?\"");
  // Back does nothing: only the two buttons answer.
  Player::Back();
  // The second gives the popup time to close if Back had any effect, so finding the button again
  // afterwards means something.
  RunFor(1s);
  Player::Expect("KeepCloud");
  Player::Tap("KeepCloud");
  const std::string account = Server().Server().SocialAccountOf("cleo@example.org");
  RunUntilPlayedAs(account);
  // Errors logged on the way are cleared, since this test is about which farm is kept.
  TakeErrors();
  // The account's own farm is taken: nothing was copied over it.
  EXPECT_FALSE(Stored(account).has_value() && (*Stored(account))["consumables"]["level"] == Json(5));
}

TEST_F(AccountBindingTest, SignInWithAppleBindsAFreshAccountAndRefusalsCacheNothing) {
  AppleSignInPlatform::Current().IsSupported = true;
  // The credential stays in place until another is set, so the refused attempt and the one after
  // it both sign in as apple.7.
  AppleSignInPlatform::Current().NextAnswer = AppleCredential{.UserId = "apple.7", .FullName = "Ann Lee"};
  StartGame();
  const auto apple = Session::Service::Get<IAppleSignInService>();
  const std::string device = DeviceId();

  // The map refuses the binding: nothing is cached, and the button would stay.
  Server().Fail({.What = ServerFault::Kind::Reply,
                 .Path = "/apple/adapters/set-state",
                 .Body = R"({"status":"error","error":"not stored"})"});
  // The refusal was set without a count and is used up by this attempt, which is why the same
  // command succeeds the second time.
  const Task<> refused = AppleSignInCommand().Execute();
  RunUntil([&] { return refused.IsDone(); });
  EXPECT_TRUE(refused.Failure());
  EXPECT_FALSE(apple->IsIdCached());
  TakeErrors();

  const Task<> bound = AppleSignInCommand().Execute();
  RunUntil([&] { return bound.IsDone(); });
  EXPECT_TRUE(bound.IsSucceeded());
  // The id cached for the Apple account is the one the device already played under, so a fresh
  // binding does not change the player. It is written to the preferences as well.
  EXPECT_EQ(apple->UserId(), device);
  EXPECT_EQ(Preferences::GetString("AppleSignInService._userId"), device);

  // A cancel sends nothing and forgets the Apple id.
  AppleSignInPlatform::Current().NextAnswer = AppleAuthorizationError{.Code = AppleAuthorizationError::CANCELED};
  const Task<AppleSignInResult> cancelled = apple->SignIn();
  RunUntil([&] { return cancelled.IsDone(); });
  // A cancel is a normal result, not a failure: the task completes and can be read without
  // throwing.
  EXPECT_EQ(cancelled.Result(), AppleSignInResult::Cancelled);
  EXPECT_EQ(apple->AppleId(), "");

  // A look-up whose answer is no record fails: the account is never bound anew on garbage.
  AppleSignInPlatform::Current().NextAnswer = AppleCredential{.UserId = "apple.8"};
  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/apple/adapters/state", .Body = "<html>"});
  const Task<> garbled = AppleSignInCommand().Execute();
  RunUntil([&] { return garbled.IsDone(); });
  EXPECT_TRUE(garbled.Failure());
  // The server is asked directly, past the game, and has no player for apple.8. Had the garbled
  // reply been taken as "no record", the command would have gone on to bind the id.
  EXPECT_EQ(Server().Server().Handle({"POST", "/apple/adapters/state", "table=map&id=apple.8"}).Body,
            R"({"state":{}})");
}

TEST_F(AccountBindingTest, TheAppleMapsLookUpAndBindingBothSayWhereTheIdComesFrom) {
  AppleSignInPlatform::Current().IsSupported = true;
  AppleSignInPlatform::Current().NextAnswer = AppleCredential{.UserId = "apple.7"};
  StartGame();
  std::vector<WebRequest> requests;
  // Recording starts before the command runs, so the first request is not missed. The filter
  // leaves out the game's other traffic.
  const Subscription recording = Server().OnRequest.Subscribe([&](WebRequest request) {
    if (request.Url.contains("/apple/adapters/")) requests.push_back(std::move(request));
  });
  const Task<> bound = AppleSignInCommand().Execute();
  RunUntil([&] { return bound.IsDone(); });
  ASSERT_TRUE(bound.IsSucceeded());

  // Exactly two requests are expected, the look-up and the binding. The count is asserted first,
  // as the loop would pass without checking anything on an empty list.
  ASSERT_EQ(requests.size(), 2u);
  for (const WebRequest& request : requests)
    EXPECT_TRUE(request.Body.contains("source=apple_id")) << request.Url << " " << request.Body;
}

TEST_F(AccountBindingTest, TheResolverOffersAGrownFarmOfAnotherAccountAtEveryScreenUntilItIsChosen) {
  StartGame();
  const auto resolve = [&](const char* records) {
    // The proxy's answer from the previous call repeats without limit, so it has to be cleared
    // before a new one can take its place.
    Server().ClearFaults();
    ReadProxyAnswers(records);
    // The conflicting id is set after the reload inside ReadProxyAnswers, and then a shown screen
    // is announced, which is what makes the resolver look.
    Session::Service::Get<IStateConflictResolverService>()->SetConflictingStateId("an:other");
    Message::Ui::ScreenShown::Publish();
    RunFor(2s);
  };
  const auto ui = [] { return Session::Service::Get<IUiService>(); };
  // A farm at level 2 is too small to bother the player with, while the one at level 7 below is
  // offered.
  resolve(R"([{"_id": "an:other", "consumables": {"level": 2}}])");
  EXPECT_FALSE(ui()->ElementIsShown<MigrationConfirmPopupModel>());

  resolve(R"([{"_id": "an:other", "consumables": {"level": 7, "coin": 40}}])");
  ASSERT_TRUE(ui()->ElementIsShown<MigrationConfirmPopupModel>());
  // Keeping the device's farm closes the popup but settles nothing for good: the conflict stays,
  // and the next screen message brings the question back.
  Player::Tap("KeepDevice");
  RunFor(1s);
  // Kept: the next screen asks again.
  Message::Ui::ScreenShown::Publish();
  RunFor(2s);
  ASSERT_TRUE(ui()->ElementIsShown<MigrationConfirmPopupModel>());
  Player::Tap("KeepCloud");
  // Choosing the other farm ends with its id stored as the user id, so from then on the game plays
  // as that account.
  RunUntil([] { return Preferences::GetString(Global::Preferences::USER_ID) == "an:other"; });
}

TEST_F(AccountBindingTest, AnAppleIdThatALegacyFarmCarriesIsBoundToThePlayerAndCleared) {
  StartGame();
  const auto state = Model<IStateModel>();
  // A state without an Apple id is the usual case, and the command must finish there without
  // signing anyone in.
  const Task<> untouched = CheckAppleSignInMigrationCommand(state).Execute();
  RunUntil([&] { return untouched.IsDone(); });
  EXPECT_EQ(Session::Service::Get<IAppleSignInService>()->AppleId(), "");

  state->SetAppleId("apple.9");
  const Task<> moved = CheckAppleSignInMigrationCommand(state).Execute();
  RunUntil([&] { return moved.IsDone(); });
  ASSERT_TRUE(moved.IsSucceeded());
  // The id leaves the state once the server's map ties it to the current player. Cleared, it makes
  // a later run of the command take the path without an id.
  EXPECT_EQ(state->AppleId(), "");
  EXPECT_EQ(Server().Server().Handle({"POST", "/apple/adapters/state", "table=map&id=apple.9"}).Body,
            R"({"state":{"playerID":")" + DeviceId() + R"("}})");
}

}  // namespace
}  // namespace Tidewell
