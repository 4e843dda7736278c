/*
 * Checks the device queries, native dialogs, quitting, stored player ids and version parsing, with
 * fakes in place of the phones' own APIs. A platform test installs its fake bridge and sets the
 * platform before Connect, because the player id is expected in the preferences right after it.
 * The test then plays the system's part by hand: it presses a button through the callback that the
 * fake kept, pauses or suspends the engine, or steps its frames. Results are read from the fake's
 * record, the preferences and the logged errors. The version test needs no session.
 */
#include <map>

#include "base/text/text.h"
#include "engine/device/device_info.h"
#include "engine/device/platform.h"
#include "engine/mobile/android_bridge.h"
#include "engine/mobile/ios_bridge.h"
#include "engine/storage/preferences.h"
#include "game/analytics/identifier/analytics_identifier_commands.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/messages/device_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/network_service.h"
#include "game/profile/legacy_storage/get_shared_object_command.h"
#include "game/services/device/device_service.h"
#include "game/services/native/platform_native_service.h"
#include "game/services/native/quit_command.h"
#include "tests/support/network_test.h"

namespace Tidewell {
namespace {

using namespace std::string_literals;

// Plays every Android object at once: a member without an answer gives this object again.
struct FakeAndroid final : IAndroidRuntime, IAndroidObject {
  AndroidValue Call(const std::string& method, const AndroidArguments&) override {
    // The call is recorded and passed to OnCall before it can throw, so a refused method still
    // appears in Calls. Get, FindClass and the other members leave no trace there.
    Calls += method + " ";
    if (OnCall) OnCall(method);
    if (method == Refuses) throw Error("no activity");
    return Get(method);
  }
  AndroidValue Get(const std::string& name) override {
    // An entry with an empty value is not the same as no entry: getInstallerPackageName below
    // gives back its empty value, while a name missing from the map gives this object, so a chain
    // of calls can go on.
    return Answers.contains(name) ? Answers.at(name) : Ref<IAndroidObject>(this);
  }

  Ref<IAndroidObject> FindClass(const std::string&) override { return this; }
  Ref<IAndroidObject> NewObject(const std::string&) override { return this; }
  Ref<IAndroidObject> CurrentActivity() override { return this; }
  Ref<IAndroidObject> NewProxy(const std::string&, ProxyHandler handler) override {
    // A new proxy replaces the previous handler, so a test's button press reaches the latest one
    // registered.
    Callback = std::move(handler);
    return this;
  }

  std::map<std::string, AndroidValue> Answers;
  std::string Calls;
  std::string Refuses;  // A method that throws, as the plugin's does when it cannot do it.
  ProxyHandler Callback;
  std::function<void(const std::string&)> OnCall;
};

// The key chain, the store and the system's alerts of an iPhone, kept in fields.
struct FakeIos final : IIosPlugins {
  std::string GetKeyChainString(const std::string& key) override { return Keys.contains(key) ? Keys.at(key) : ""; }
  void SetKeyChainString(const std::string& key, const std::string& value) override { Keys[key] = value; }
  void DeleteKeyChainKey(const std::string& key) override { Keys.erase(key); }
  void OpenAppStore(int appId) override { OpenedApp = appId; }
  void ShowDialog(const std::string& title, const std::string&, const std::vector<std::string>& buttons,
                  std::function<void(int)> onClick) override {
    Shown = title + ":" + std::to_string(buttons.size());
    // Kept rather than called, so the test decides when the button is pressed.
    OnClick = std::move(onClick);
  }
  void DismissDialog() override {}

  std::map<std::string, std::string> Keys;
  int OpenedApp = 0;
  std::string Shown;
  std::function<void(int)> OnClick;
};

class DeviceServicesTest : public NetworkTest {
protected:
  // Writes a saved object of the old client around the given pairs. The strings carry the s suffix
  // because they contain zero bytes, at which a plain literal would be cut. The size fits in one
  // byte, so the header, the pairs and missingBytes together must not exceed 255. A missingBytes
  // above zero makes the file claim more data than it holds.
  void WriteLegacyFile(const std::string& pairs, size_t missingBytes = 0) {
    const std::string rest = "TCSO\0\4\0\0\0\0\0\1u\0\0\0\3"s + pairs;
    const std::string file = "\0\xBF\0\0\0"s + static_cast<char>(rest.size() + missingBytes) + rest;
    WriteFileAtomically(DataFolder() + "/Local Store/#SharedObjects/QX.swf/userCreds.sol", file);
  }
};

TEST_F(DeviceServicesTest, OnAndroidEachQueryFailsAloneAndDialogsFollowThePause) {
  const auto android = New<FakeAndroid>();
  android->Answers = {
      {"getString", "a1b2"}, {"MODEL", "P5"}, {"MANUFACTURER", "Acme"}, {"getInstallerPackageName", {}}};
  AndroidBridge::Install(android);
  Platform::SetCurrent(RuntimePlatform::Android);
  DeviceInfo::Current().OperatingSystem = "Android OS 11 / API-30";
  Connect();

  const auto device = Session::Service::Get<IDeviceService>();
  EXPECT_EQ(Preferences::GetString("user_id"), "an:a1b2");
  // The system's name is stripped from the version, and the empty installer answer becomes
  // not_found.
  EXPECT_EQ(device->Manufacturer() + "|" + device->OsVersion() + "|" + device->InstallerPackageName(),
            "Acme|OS 11 / API-30|not_found");
  // This query has no answer set, so it ends as 0 with one logged error, while the values above
  // still come through.
  EXPECT_EQ(device->ScreenDpi(), 0);
  EXPECT_EQ(TakeErrors(), 1);

  android->Calls.clear();
  const auto popup = Session::Service::Get<IPlatformNativeService>()->ShowPopup("t", "m", {"a", "b"});
  for (const bool isPaused : {true, false}) Engine::Current().SetPaused(isPaused);
  // The first press settles the popup with 1; the second, with 0, must not change that result.
  for (const int button : {1, 0}) android->Callback("OnButton", {button});
  Engine::Current().SetPaused(true);
  EXPECT_EQ(popup.Result(), 1);
  Await(QuitCommand().Execute());
  // The first Hide and second Show come from the pause and the return, and the last SetCallbacks
  // and Hide from the button press. The later pause adds no Hide, as the popup is already closed.
  EXPECT_EQ(android->Calls, "GetInstance CreatePopup SetCallbacks Show Hide Show SetCallbacks Hide DoRestartWithExit ");

  // A restart that the plugin refuses is logged with its reason on a line of its own, and the game ends.
  android->Refuses = "DoRestartWithExit";
  Await(QuitCommand().Execute());
  EXPECT_EQ(TakeErrors("Unable to restart application: no activity\n"), 1);
  EXPECT_TRUE(Engine::Current().IsQuitRequested());
}

// Each call into the plugin's dialogs and store runs inside a transaction of its own, which names what is in flight
// should it bring the game down, and is closed once the call is over.
TEST_F(DeviceServicesTest, OnAndroidTheDialogsAndTheStoreRunInsideTheirTransactions) {
  const auto android = New<FakeAndroid>();
  android->Answers = {
      {"getString", "a1b2"}, {"MODEL", "P5"}, {"MANUFACTURER", "Acme"}, {"getInstallerPackageName", {}}};
  AndroidBridge::Install(android);
  Platform::SetCurrent(RuntimePlatform::Android);
  DeviceInfo::Current().OperatingSystem = "Android OS 11 / API-30";
  Connect();
  // Drops what Connect logged, since the unanswered query is checked in the test above.
  TakeErrors();
  std::vector<std::string> seen;
  android->OnCall = [&](const std::string& method) {
    // Reads each open transaction at the moment the plugin is entered, so a step found in the log
    // was written before its call. A call outside any transaction adds no line.
    for (const auto& open : CrashCaptureTransaction::OpenTransactions())
      seen.push_back(method + " in " + open->Name() + " [" + ReplaceAll(open->Log(), "\r\n", "|") + "]");
  };
  const auto native = Session::Service::Get<IPlatformNativeService>();

  const auto popup = native->ShowPopup("t", "m", {"a", "b"});
  android->Callback("OnButton", {1});
  EXPECT_EQ(Await(popup), 1);
  const auto rate = native->ShowRatePopup();
  android->Callback("OnButton", {2});
  EXPECT_EQ(Await(rate), 2);
  EXPECT_TRUE(Await(native->OpenStore()));

  const std::vector<std::string> expected{
      "Show in AndroidNativeService ShowPopup [Show]", "Hide in AndroidNativeService ShowPopup [Show|Dispose]",
      "Show in AndroidNativeService ShowRatePopup [Show]", "Hide in AndroidNativeService ShowRatePopup [Show|Dispose]",
      "OpenGooglePlay in AndroidNativeService OpenStore []"};
  std::vector<std::string> calls;
  // Keeps the calls under test and drops the others, such as those that build the dialog.
  std::ranges::copy_if(seen, std::back_inserter(calls), [](const std::string& line) {
    return line.starts_with("Show ") || line.starts_with("Hide ") || line.starts_with("OpenGooglePlay ");
  });
  EXPECT_EQ(calls, expected) << testing::PrintToString(seen);
  EXPECT_TRUE(CrashCaptureTransaction::OpenTransactions().empty());
}

TEST_F(DeviceServicesTest, OnTheDesktopAPopupIsAMessageBoxAndRestartQuits) {
  Connect();
  const auto native = Session::Service::Get<IPlatformNativeService>();
  Desktop().Answers = {1};
  EXPECT_EQ(Await(native->ShowPopup("t", "m", {"a", "b"})), 1);
  // The single answer was used by the first box, so this one gives -1.
  EXPECT_EQ(Await(native->ShowPopup("t", "m", {"a", "b"})), -1);
  Await(QuitCommand().Execute());
  EXPECT_TRUE(Engine::Current().IsQuitRequested());
}

TEST_F(DeviceServicesTest, OnAnIphoneTheKeyChainKeepsThePlayerAndAPopupIsTheSystemsAlert) {
  const auto ios = New<FakeIos>();
  ios->Keys["userID"] = "fb:42";  // Left by an earlier installation.
  IosBridge::Install(ios);
  Platform::SetCurrent(RuntimePlatform::IPhone);
  Connect();
  EXPECT_EQ(Preferences::GetString("user_id"), "fb:42");

  const auto popup = Session::Service::Get<IPlatformNativeService>()->ShowPopup("t", "m", {"a", "b"});
  EXPECT_EQ(ios->Shown, "t:2");
  ios->OnClick(1);
  EXPECT_EQ(Await(popup), 1);

  // Both copies have to go: an id left in the key chain would be taken up again at the next start,
  // as happened above.
  Await(ClearStoredUserIdCommand().Execute());
  EXPECT_FALSE(ios->Keys.contains("userID"));
  EXPECT_EQ(Preferences::GetString("user_id"), "");
}

TEST_F(DeviceServicesTest, TheFrameRateIsReportedOnceAfterElevenMinutes) {
  Connect();
  std::vector<int> medians;
  const auto listening = Message::Device::Fps::Subscribe([&](const auto& fps) { medians.push_back(fps.MedianFps); });
  // Frame by frame: a long RunFor stretches its frames, as a slow device would.
  Step(static_cast<int>(650s / FrameLength));
  // At 650 seconds the eleven minutes, or 660 seconds, are not over; the next 100 lead to 750,
  // past the mark. A second report would add another element to the list.
  EXPECT_TRUE(medians.empty());
  Step(static_cast<int>(100s / FrameLength));
  EXPECT_EQ(medians, std::vector{60});
  EXPECT_NEAR(DeviceUtility::GetFps(), 60, 1);
}

TEST_F(DeviceServicesTest, OnlyALongAbsenceAfterLoadingReloads) {
  Connect();
  const auto reloadsAfter = [&](TimeSpan absence) {
    // Taken before the pause, because a reload cancels the token of the session it ends; one
    // fetched afterwards could belong to the new session.
    const CancellationToken session = Session::Token();
    Engine::Current().SetPaused(true);
    Engine::Current().Suspend(absence);
    Engine::Current().SetPaused(false);
    return session.IsCancelled();
  };
  // Even an hour away does not reload while the loading screen's end has not been published.
  EXPECT_FALSE(reloadsAfter(1h));
  Message::Other::LoadingScreen::End::Publish();
  EXPECT_FALSE(reloadsAfter(600s));
  // Exactly 600 seconds is still tolerated, and half a second more is not.
  EXPECT_TRUE(reloadsAfter(600500ms));
  // Lets the reload that was just set off run to its end before the test finishes.
  RunUntilLaunched();
}

TEST_F(DeviceServicesTest, TheLegacyClientsIdIsAdoptedAndItsFolderRemoved) {
  WriteLegacyFile("\x03n\x04\xFF\xFF\xFF\xFF\0\x03x\0\0\x0DuserID\x06\x09io:5\0\x13oldUserID\x06\x06"s);
  Connect();
  const auto network = Session::Service::Get<INetworkService>();
  EXPECT_EQ(network->GetPlayerIdentifier().Id(), "io:5");
  EXPECT_EQ(Preferences::GetString("user_id"), "io:5");
  EXPECT_EQ(network->KwlAnalyticsIdentifier(), network->DevicePlayerIdentifier().Id());
  // The number comes back negative, so its sign survives the parsing.
  EXPECT_EQ(Await(GetSharedObjectCommand().Execute()).value().Get("n").int_val, -1);

  Await(MigrateKwlAnalyticsIdentifierCommand().Execute());
  EXPECT_EQ(Preferences::GetString("kwl_analytics_id"), "io:5");
  Await(CleanUpFlashCacheCommand().Execute());
  // With the folder gone the command still returns an object, but one without values.
  EXPECT_TRUE(Await(GetSharedObjectCommand().Execute()).value().values.empty());
}

TEST_F(DeviceServicesTest, ACutOffLegacyFileCountsAsAbsent) {
  // The stated size is three bytes more than what is written, so parsing fails with one error and
  // the player gets an id made from the device's own.
  WriteLegacyFile("\x0DuserID\x06\x09io"s, 3);
  Connect();
  EXPECT_EQ(TakeErrors("Error parsing flash SharedObject"), 1);
  EXPECT_EQ(Preferences::GetString("user_id"), "an:" + DeviceInfo::Current().UniqueId);
}

TEST(SemanticVersionTest, VersionsParseAndCompareWithoutTheirBuild) {
  using VersionUtility::ParseFromString;
  // The leading space and the fourth number, 900, make no difference to equality.
  EXPECT_EQ(ParseFromString("1.2.3.900"), ParseFromString(" 1.2.3"));
  // Parts compare as numbers, 10 above 9; as text 1.10.0 would come first.
  EXPECT_GT(ParseFromString("1.10.0"), ParseFromString("1.9.9"));
  // Too few parts give an invalid version without an exception, whereas a suffix throws.
  EXPECT_FALSE(ParseFromString("2.0").IsValid());
  EXPECT_THROW(ParseFromString("1.2.3-beta"), FormatError);
  // A wildcard is held as -1, and the parts left out become 0.
  EXPECT_EQ(SemanticVersion::CreateFrom("1.x").ToString(), "1.-1.0+0");
  // The wildcard accepts 7, and the build number 5 plays no part; below, 4 against 3 fails.
  EXPECT_TRUE(SemanticVersion::CreateFrom("1.*.3").IsMatch({1, 7, 3, 5}));
  EXPECT_FALSE(SemanticVersion::CreateFrom("1.*.3").IsMatch({1, 7, 4, 5}));
}

}  // namespace
}  // namespace Tidewell
