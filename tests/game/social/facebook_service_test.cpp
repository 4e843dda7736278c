#include "game/social/account/facebook_service.h"

#include "base/json/json.h"
#include "engine/device/platform.h"
#include "engine/loop/time.h"
#include "engine/mobile/social_sdk.h"
#include "engine/render/sprite.h"
#include "engine/storage/preferences.h"
#include "engine/storage/secure_store.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/social/account/facebook_extensions.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/re_login_dialog_popup.h"
#include "server/local_server.h"
#include "server/state/bot_farms.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class FacebookServiceTest : public ProfileTest {
protected:
  Ref<IFacebookService> Account() { return Session::Service::Get<IFacebookService>(); }

  template <class T>
  T Await(Task<T> task) {
    RunUntil([&] { return task.IsDone(); });
    return task.Result();
  }

  // An account made on the server, whose login the device holds as a phone's SDK keeps it, and which is in play.
  std::string LogInBeforeTheStart() {
    StartGame();
    const ServerReply made = Server().Server().Handle(
        {"POST", "/social/accounts/create", "name=Ann&email=ann@example.org&password=sea-shanty"});
    const Json account = Json::Parse(made.Body);
    const std::string id = account["user_id"].String();
    SecureStore::Set("social_sdk.access_token", account.ToText());
    SecureStore::Set("CachedTokenString", account["token"].String());
    Preferences::SetString(Global::Preferences::USER_ID, id);
    Preferences::Save();
    RestartGame();
    return id;
  }

  static std::vector<std::string> OpenTransactions() {
    std::vector<std::string> names;
    for (const auto& open : CrashCaptureTransaction::OpenTransactions()) names.push_back(open->Name());
    return names;
  }

  std::vector<bool> _changes;
};

TEST_F(FacebookServiceTest, ACancelledLoginTellsOfTheFailureTwiceAndKeepsNothing) {
  StartGame();
  const Subscription changes = Account()->ConnectedStateChanged.Subscribe([this](bool ok) { _changes.push_back(ok); });
  const Task<bool> login = Account()->Login();
  RunUntil([] { return SocialSdk::IsCardShown(); });
  EXPECT_EQ(Time::TimeScale(), 0.f);

  // A wrong password keeps the card, with its line under the fields.
  Player::Tap("Login/Email");
  Player::Type("nobody@example.org");
  Player::Tap("Login/Password");
  Player::Type("not-a-password");
  Player::Tap("Login/LogIn");
  Player::Expect("\"The e-mail or the password is wrong.\"");
  EXPECT_TRUE(SocialSdk::IsCardShown());

  Player::Tap("Login/Cancel");
  EXPECT_FALSE(Await(login));
  EXPECT_EQ(_changes, (std::vector<bool>{false, false}));
  EXPECT_FALSE(Account()->IsUserLoggedIn());
  EXPECT_EQ(SecureStore::Get("CachedTokenString"), "");
  EXPECT_EQ(Time::TimeScale(), 1.f);
  // Neither what the player typed nor the network's answer reaches the log.
  EXPECT_FALSE(WasLogged("not-a-password"));
  EXPECT_FALSE(WasLogged("nobody@example.org"));
}

TEST_F(FacebookServiceTest, AKeptLoginComesBackSilentlyWithItsNameFriendsAndPicture) {
  const std::string id = LogInBeforeTheStart();
  EXPECT_TRUE(Account()->IsUserLoggedIn());
  EXPECT_EQ(Account()->UserId(), id);
  EXPECT_TRUE(FacebookExtensions::IsFacebookId(id));
  EXPECT_FALSE(SocialSdk::IsCardShown());

  EXPECT_EQ(Await(Account()->LoadUserName(id)), "Ann");
  const Ref<Sprite> picture = Await(Account()->LoadAvatar(id));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Size(), Vector2(96, 96));
  const std::vector<std::string> friends = Await(Account()->LoadFriends({}));
  ASSERT_EQ(friends.size(), BotFarms::Bots().size());
  EXPECT_EQ(friends.front(), BotFarms::Bots().front().Id);

  // The account in play logs in again at once: no card, no event, no reload.
  const Subscription changes = Account()->ConnectedStateChanged.Subscribe([this](bool ok) { _changes.push_back(ok); });
  EXPECT_TRUE(Await(Account()->Login()));
  RunFor(3s);
  EXPECT_TRUE(_changes.empty());
  EXPECT_EQ(TakeErrors(), 0);

  // A logout keeps the id, forgets the token and the stored player.
  Account()->Logout();
  EXPECT_FALSE(Account()->IsUserLoggedIn());
  EXPECT_EQ(Account()->UserId(), id);
  EXPECT_EQ(_changes, std::vector<bool>{false});
  EXPECT_EQ(SecureStore::Get("CachedTokenString"), "");
}

// Each call into the network's SDK runs inside a transaction of its name, open until its answer has been handled.
TEST_F(FacebookServiceTest, EachCallIntoTheNetworkRunsInsideATransactionOfItsName) {
  const std::string id = LogInBeforeTheStart();
  EXPECT_TRUE(OpenTransactions().empty());
  const Task<std::string> name = Account()->LoadUserName(id);
  const Task<Ref<Sprite>> picture = Account()->LoadAvatar(id);
  EXPECT_EQ(OpenTransactions(), (std::vector<std::string>{"Facebook LoadUserName", "Facebook LoadAvatar"}));
  EXPECT_EQ(Await(name), "Ann");
  Await(picture);
  EXPECT_TRUE(OpenTransactions().empty());

  Account()->Logout();
  EXPECT_TRUE(OpenTransactions().empty());
  const Task<bool> login = Account()->Login();
  RunUntil([] { return SocialSdk::IsCardShown(); });
  EXPECT_EQ(OpenTransactions(), std::vector<std::string>{"Facebook Login"});
  Player::Tap("Login/Cancel");
  EXPECT_FALSE(Await(login));
  EXPECT_TRUE(OpenTransactions().empty());
}

TEST_F(FacebookServiceTest, ALoginThatTheNetworkEndedIsAskedForAgainAtTheStart) {
  const std::string id = LogInBeforeTheStart();
  Server().Server().ExpireSocialTokens(id);
  StopGame();
  RestartEngine();
  BeginGame();
  RunUntil([] { return SocialSdk::IsCardShown(); });
  Player::Tap("Login/Cancel");
  RunUntilLaunched();
  EXPECT_FALSE(Account()->IsUserLoggedIn());
}

TEST_F(FacebookServiceTest, FriendsAndNamesFailSoftlyWhenTheNetworkDoes) {
  const std::string id = LogInBeforeTheStart();
  // The town asks for the friends as it starts, for the people bar and the friend gifts: those asks fail too.
  StopGame();
  BeginGame();
  Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/social/graph", .Count = ServerFault::Always});
  RunUntilLaunched();
  RunFor(10s);
  TakeErrors("unable to load friends");
  EXPECT_TRUE(Await(Account()->LoadFriends({})).empty());
  EXPECT_EQ(TakeErrors("unable to load friends"), 2);
  const Task<std::string> name = Account()->LoadUserName(id);
  RunUntil([&] { return name.IsDone(); });
  EXPECT_TRUE(name.Failure());
  // A failed load is asked again next time.
  Server().ClearFaults();
  EXPECT_EQ(Await(Account()->LoadFriends({})).size(), BotFarms::Bots().size());
}

TEST_F(FacebookServiceTest, ALaunchIntoADeviceFarmWhileTheNetworkHoldsALoginLogsOutAndOffersToConnectAtTheNextStart) {
  StartGame();
  const std::string device = Preferences::GetString(Global::Preferences::USER_ID);
  LogInBeforeTheStart();
  // The device's farm is the one stored, while the network still holds the account's login.
  Preferences::SetString(Global::Preferences::USER_ID, device);
  Preferences::Save();
  StopGame();
  RestartEngine();
  BeginGame();
  RunUntil([] { return Preferences::HasKey("CheckFbLoginMigrationCommand"); });
  TakeErrors();
  EXPECT_FALSE(SocialSdk::IsLoggedIn());

  RestartGame();
  const auto ui = Session::Service::Get<IUiService>();
  RunUntil([&] { return ui->ElementIsShown<ReLoginDialogPopupModel>(); });
  Player::Tap("Close");
  RunFor(1s);
  RestartGame();
  RunFor(5s);
  EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementIsShown<ReLoginDialogPopupModel>());
}

TEST_F(FacebookServiceTest, ThePlatformsStartTheAccountEachInItsOwnWay) {
  // Android finds a kept login silently; the editor records no app activation.
  const std::string id = LogInBeforeTheStart();
  const int activations = SocialSdk::ActivationCount();
  for (const RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Editor}) {
    Platform::SetCurrent(platform);
    ReloadGame();
    EXPECT_TRUE(Account()->IsUserLoggedIn()) << EnumName(platform);
    EXPECT_EQ(Account()->UserId(), id);
    EXPECT_FALSE(SocialSdk::IsCardShown());
  }
  EXPECT_EQ(SocialSdk::ActivationCount(), activations + 1);

  // On the web player a logout does nothing at all.
  Platform::SetCurrent(RuntimePlatform::WebPlayer);
  Account()->Logout();
  EXPECT_TRUE(Account()->IsUserLoggedIn());
  Platform::SetCurrent(RuntimePlatform::Desktop);
  Account()->Logout();
  EXPECT_FALSE(Account()->IsUserLoggedIn());
}

TEST(FacebookExtensionsTest, OnlyDecimalNumbersWithinSixtyFourBitsAreSocialIds) {
  for (const char* id : {"100000000000001", "0", "-42", "9223372036854775807"})
    EXPECT_TRUE(FacebookExtensions::IsFacebookId(id)) << id;
  for (const char* id : {"", "an:42", "9223372036854775808", "6f1c2d3e-0000-4000-8000-000000000000", "12a", " 12"})
    EXPECT_FALSE(FacebookExtensions::IsFacebookId(id)) << id;
}

}  // namespace
}  // namespace Tidewell
