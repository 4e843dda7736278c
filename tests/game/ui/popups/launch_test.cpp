#include "app/local_server_transport.h"
#include "engine/content/content_package.h"
#include "engine/device/platform.h"
#include "engine/device/system_language.h"
#include "engine/loop/time.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/services/content/downloads/download_assets_dependencies_command.h"
#include "game/services/content/downloads/downloading_progress.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/resources_service.h"
#include "game/services/native/open_link_command.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tests/support/game_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

namespace {

class LaunchTest : public GameTest {
protected:
  static RecordingDesktop& Desktop() { return *Cast<RecordingDesktop>(Platform::Desktop()); }

  void BeginWithBounds(const Json& bounds, std::vector<size_t> answers) {
    BeginGame();
    Game().Server().Server().EnvironmentOverrides() = bounds;
    Desktop().Answers = std::move(answers);
  }

  // A location whose bundle only the server has.
  Ref<DownloadAssetsDependenciesCommand> StartWithDownload(DownloadAssetsDependenciesCommand::Type type) {
    SetContent("isles/catalog.reef/Reef/Sign.json", "{}");
    StartGame();
    const auto resources = Session::Service::Get<IResourcesService>();
    Await(resources->LoadCatalog("reef", CatalogsType::Duplicate));
    Await(resources->ActivateCatalog("reef", CatalogsType::Duplicate));
    Game().Server().Fail({.Path = "/static", .Count = ServerFault::Always});
    return New<DownloadAssetsDependenciesCommand>(resources->GetKeysForPreload("reef", CatalogsType::Duplicate),
                                                  nullptr, type);
  }
};

TEST_F(LaunchTest, ConsentIsRecordedOnlyOnOkAndNotAskedForAgainAfterAReload) {
  HasConsented = false;
  BeginGame();
  Player::Tap("Privacy");
  EXPECT_EQ(Desktop().OpenedUrls, std::vector<std::string>{Global::Links::PrivacyPolicyUrl});
  EXPECT_FALSE(Preferences::HasKey("gdpr_accepted") || AdSdk::HasUserConsent());

  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  Player::Tap("Accept");
  Await(launch);
  EXPECT_EQ(Preferences::GetInt("gdpr_accepted"), 1);
  EXPECT_FALSE(WasLogged("GDPR window: accept"));
  EXPECT_TRUE(Await(Global::Config::LoadBasicSkinsConfig()));
  ReloadGame();
  // Consent given needs no window: the console says so, whatever the log's own settings.
  EXPECT_TRUE(WasLogged("GDPR window: accept"));
}

// Nothing that tracks the player starts before the consent: no ad is loaded and neither the attribution nor the
// mobile analytics has sent a thing; once accepted, the ad network knows it and the attribution starts.
TEST_F(LaunchTest, NoAdOrTrackingStartsBeforeTheConsent) {
  HasConsented = false;
  BeginGame();
  RunFor(10s);
  const auto records = [this](const char* source) { return Game().Server().Server().Analytics().Records(source); };
  EXPECT_FALSE(AdSdk::HasUserConsent());
  EXPECT_EQ(AdSdk::DebuggerLines().back(), "No ad units yet");
  EXPECT_TRUE(records(AnalyticsServer::Attribution).empty());
  EXPECT_TRUE(records(AnalyticsServer::MobileAnalytics).empty());

  Player::Tap("Accept");
  RunFor(10s);
  EXPECT_TRUE(AdSdk::HasUserConsent());
  EXPECT_FALSE(records(AnalyticsServer::Attribution).empty());
  // The network hears before it starts that the player is no child and that their data is not sold.
  const auto lines = AdSdk::DebuggerLines();
  EXPECT_NE(std::ranges::find(lines, "Age-restricted user: no"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "Do not sell: no"), lines.end());

  // A reload of the game asks no more.
  ReloadGame();
  RunFor(10s);
  Player::ExpectNo("Accept");
}

// A desktop with no browser or mail program: each link says so and names its address, a mail address without its
// subject: in the system's box with the consent's texts before the game's run, in the game's own alert in the game.
TEST_F(LaunchTest, ALinkThatTheDesktopCannotOpenSaysSoAndNamesTheAddress) {
  Desktop().OpensUrls = false;
  HasConsented = false;
  BeginGame();
  Player::Tap("Privacy");
  Player::WaitUntil([] { return !Desktop().ShownBoxes.empty(); }, [] { return "no message"; });
  EXPECT_EQ(Desktop().ShownBoxes[0].Title, "Nothing to open it with");
  EXPECT_TRUE(Desktop().ShownBoxes[0].Message.contains(Global::Links::PrivacyPolicyUrl));
  EXPECT_EQ(Desktop().ShownBoxes[0].Buttons, std::vector<std::string>{"OK"});

  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  Player::Tap("Accept");
  Await(launch);
  Player::Tap("\"Skip\"");
  Player::Tap("Settings");
  Player::Tap("About");
  // In the game, the game's own alert says it, not the system's box.
  Player::Tap("Terms");
  Player::Expect("AlertPopupModel");
  Player::Expect("\"https://tidewell.example/terms\"");
  EXPECT_EQ(Desktop().ShownBoxes.size(), 1u);
  EXPECT_EQ(ShownAddress("mailto:help@tidewell.local?subject=Hi&body=There"), "help@tidewell.local");
  EXPECT_EQ(ShownAddress("https://tidewell.local/cross/an?offer=cross_promo&adid=c4ca4238"),
            "https://tidewell.local/cross/an");
}

// The consent speaks the language the game will start in: the social network's locale before the device's, whatever
// was picked in an earlier run.
TEST_F(LaunchTest, ConsentSpeaksTheSocialNetworksLanguageBeforeTheDevices) {
  SystemLanguage::SetCurrent("en");
  Preferences::SetString("LAST_SELECTED_LANGUAGE", "EN");
  HasConsented = false;
  BeginGame();
  Game().Server().Server().EnvironmentOverrides().Set("fb_locale", "de-DE");
  Player::Expect("\"Akzeptieren\"");
}

TEST_F(LaunchTest, ConsentWithoutItsTextsStillAsks) {
  SetContent("ui/popups/first_launch/IPrivacyPolicyConfig.json",
             R"({"$type": "PrivacyPolicyConfig", "_localizationPack": "Localization/Gone"})");
  HasConsented = false;
  BeginGame();
  Player::Expect("\"accept.terms.ok\"");
  EXPECT_EQ(TakeErrors("Not found key"), 1);
}

TEST_F(LaunchTest, AnUpdateIsAskedForOnlyBelowABoundOfThreeNumbers) {
  // This build is 1.0.0.1.
  const struct {
    Json Bounds;
    std::string TestersSoftMinimum;
    std::vector<std::string> Buttons;
  } cases[] = {
      {Json::Object({{"hardUpdateMinVersion", "1.0.0.5"}}), "", {}},  // The build number does not count.
      {Json::Object({{"hardUpdateMinVersion", "2.0"}}), "", {}},      // Two numbers are no bound.
      {Json::Object({{"softUpdateMaxVersion", "1.0.1"}}), "", {"Later", "Update"}},
      {Json::Object({{"softUpdateMinVersion", "9.0.0"}}), "0.9.0", {}},  // A tester's bound stands over the server's.
  };
  for (const auto& [bounds, testersSoftMinimum, buttons] : cases) {
    if (!testersSoftMinimum.empty()) Preferences::SetString(Global::Preferences::SOFT_MIN_VERSION, testersSoftMinimum);
    BeginWithBounds(bounds, {0});
    RunUntilLaunched();
    std::vector<std::string> shown;
    for (const auto& box : Desktop().ShownBoxes) shown.insert(shown.end(), box.Buttons.begin(), box.Buttons.end());
    EXPECT_EQ(shown, buttons) << bounds.ToText();
    StopGame();
    RestartEngine();
  }
}

TEST_F(LaunchTest, AProfileSavedByANewerBuildAsksForTheHardUpdateAndAnUnsetOneDoesNot) {
  for (const std::string version : {"", "0.0.0"}) {
    BeginWithBounds(Json::Object(), {});
    Game().Server().SetPlayerState(Json::Object({{"currentVersion", version}}));
    RunUntilLaunched();
    EXPECT_TRUE(Desktop().ShownBoxes.empty()) << version;
    StopGame();
    RestartEngine();
  }
  BeginWithBounds(Json::Object(), {0, 0});
  Game().Server().SetPlayerState(Json::Object({{"currentVersion", "1.3.0"}}));
  RunUntil([] { return Engine::Current().IsQuitRequested(); });
  EXPECT_EQ(Desktop().ShownBoxes.size(), 3) << "the alert comes back after each visit to the store";
  // The console says why, whatever the log's own settings.
  EXPECT_TRUE(WasLogged("Need hard update: 1.0.0+1<1.3.0+0"));
}

TEST_F(LaunchTest, AMalformedBoundIsIgnoredAndTheOthersStillApply) {
  BeginWithBounds(Json::Object({{"hardUpdateMinVersion", "9.2.x"}, {"softUpdateMaxVersion", "999.0.0"}}), {0});
  RunUntilLaunched();
  EXPECT_EQ(TakeErrors("hardUpdateMinVersion"), 1);
  ASSERT_EQ(Desktop().ShownBoxes.size(), 1);
  EXPECT_EQ(Desktop().ShownBoxes[0].Buttons, (std::vector<std::string>{"Later", "Update"}));
}

TEST_F(LaunchTest, AHardUpdateComesBackAfterTheStoreUntilThePlayerLeaves) {
  BeginWithBounds(Json::Object({{"hardUpdateMaxVersion", "999.0.0"}}), {0, 0});
  const Task<> loaded = WaitForMessage<Message::Other::GameLoadedMessage>();
  RunUntil([] { return Engine::Current().IsQuitRequested(); });
  EXPECT_EQ(Desktop().ShownBoxes.size(), 3);
  EXPECT_FALSE(loaded.IsDone());
}

TEST_F(LaunchTest, AFailureUnderTheLoadingScreenOffersAReload) {
  SetContent("core/GlobalConfig.json", R"({"$type": "GlobalConfig"})");
  BeginGame();
  Player::Reach("Reload");
  EXPECT_EQ(TakeErrors("core/GlobalConfig.json: GlobalConfig: _bankConsumableOffersConfigReference is not set"), 1);
}

// The list of what to download ahead is all that the start loses without it: the game itself is made ready.
TEST_F(LaunchTest, AStartWhoseDownloadListCannotBeReadStillMakesTheGameReady) {
  SetContent("services/content/AssetsDependencies.json", R"({"$type": "AssetsChangesConfig"})");
  StartGame();
  EXPECT_EQ(TakeErrors("[LoadAssetsDependenciesConfig] by guid"), 1);
  EXPECT_TRUE(Global::IsInitialized());
  EXPECT_TRUE(Await(Global::Config::LoadBasicSkinsConfig()));
  Player::Expect("Settings");
}

TEST_F(LaunchTest, ASilentDownloadGivesUpAfterThreeTries) {
  const auto download = StartWithDownload(DownloadAssetsDependenciesCommand::Type::Retries);
  const TimeSpan start = Time::RealTime();
  EXPECT_FALSE(Await(download->Execute()));
  EXPECT_NEAR(TotalMilliseconds(Time::RealTime() - start), 10'000, 1000);
  Player::ExpectNo("Retry");
}

TEST_F(LaunchTest, ADownloadInADialogAsksUntilItSucceeds) {
  const Task<bool> download = StartWithDownload(DownloadAssetsDependenciesCommand::Type::RetryDialog)->Execute();
  Player::Expect("\"Download failed\"");
  Player::Back();
  Player::Tap("40,40");
  Game().Server().ClearFaults();
  Player::Tap("Retry");
  EXPECT_TRUE(Await(download));
  Player::ExpectNo("DownloadingView/Body");
}

// A download that cannot even begin, its bundle nowhere to be found, ends as one that ran: whoever shows its progress
// hears that it is over, and the answer is that it failed.
TEST_F(LaunchTest, ADownloadThatFailsAtOnceStillReportsItsEnd) {
  SetContent("isles/catalog.reef/Reef/Sign.json", "{}");
  StartGame();
  const auto resources = Cast<ResourcesService>(Session::Service::Get<IResourcesService>());
  Await(resources->LoadCatalog("reef", CatalogsType::Duplicate));
  Await(resources->ActivateCatalog("reef", CatalogsType::Duplicate));
  resources->Package()->SetRemoteFolder(DataFolder() + "/nowhere");
  const auto progress = New<DownloadingProgress>();
  std::vector<DownloadingState> states;
  const Subscription heard =
      progress->OnProgress.Subscribe([&states](const DownloadingStatus& status) { states.push_back(status.State); });
  const Task<bool> download =
      resources->DownloadDependencies(resources->GetKeysForPreload("reef", CatalogsType::Duplicate), progress);
  ASSERT_TRUE(download.IsDone());
  EXPECT_FALSE(Await(download));
  EXPECT_EQ(states, std::vector{DownloadingState::Completed});
}

}  // namespace

}  // namespace Tidewell
