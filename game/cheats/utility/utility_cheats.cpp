/*
 * Holds the testers' tools for popups, reloads, logs, preferences, the key store, analytics,
 * deliberate errors and crashes, and for granting levels, experience and boosters. A BaseCheat
 * does its work in Use, which returns at once: longer work is started as a task and forgotten, so
 * its outcome does not come back to the cheat. AddLevelCheatCommand is an ICheatCommand instead
 * and returns its task to the caller. The settings of a cheat are the fields named in its STORED
 * line, and the two classes that can reject theirs have a Validate and use the checked
 * registration.
 */
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/assets/asset_unloading.h"
#include "engine/canvas/canvas_group.h"
#include "engine/device/forced_crash.h"
#include "engine/device/memory_statistics.h"
#include "engine/device/platform.h"
#include "engine/loop/loop.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "engine/storage/secure_store.h"
#include "game/analytics/advertising/app_lovin_service_provider.h"
#include "game/analytics/analytics_messages.h"
#include "game/analytics/backend/write_kwl_analytics_command.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/trackers/analytics_systems.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/log/log_settings_config.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/boosters_provider.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_commands.h"
#include "game/network/channels/channel.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/transport/log_masking.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

namespace UtilityCheatNames {

// "booster_double_coins" reads "double coins".
std::string BoosterName(const std::string& boosterUid) {
  // Removes the marker wherever it stands, not only in front, and searches from the start after
  // each cut, so "booster_booster_x" becomes "x".
  std::string name = boosterUid;
  for (size_t found = name.find("booster_"); found != std::string::npos; found = name.find("booster_"))
    name.erase(found, 8);
  // Has to follow the loop: with its underscore replaced, "booster_" would no longer be found.
  std::ranges::replace(name, '_', ' ');
  return name;
}

}  // namespace UtilityCheatNames

namespace {

// Names the origin of what is granted, for the experience and booster commands below.
constexpr char CheatSource[] = "cheat";

}  // namespace

// Opens a popup of the testers' tools that needs nothing but its template.
class ShowPopupCheat final : public BaseCheat {
  void Use() override {
    ShowElementCommand(New<EmptyModel>(), true, _popupReference, UiElementLayer::Default).Execute().Forget();
  }

  AssetReference _popupReference;

  STORED(ShowPopupCheat, BaseCheat, _popupReference);
};

class ReloadGameCheat final : public BaseCheat {
  void Use() override { ReloadGameCommand().Execute().Forget(); }

  STORED(ReloadGameCheat, BaseCheat);
};

// The log options of the next start.
class SetLogLevelCheat final : public BaseCheat {
  void Use() override {
    // Written before the reload, because the option counts for the next start. The enum's number
    // is what is stored, so renumbering LogBuild changes the meaning of values already on a
    // device.
    Preferences::SetInt(Global::Preferences::LOG_LEVEL_PLAYER_PREFS_KEY, static_cast<int>(_logLevel));
    ReloadGameCommand().Execute().Forget();
  }

  LogBuild _logLevel = LogBuild::Debug;

  STORED(SetLogLevelCheat, BaseCheat, _logLevel);
};

// Drops every asset that nothing holds, then gives the freed heap back to the system.
class UnloadUnusedResourcesCheat final : public BaseCheat {
  void Use() override { Unload().Forget(); }

  // Static, so the task uses nothing of the cheat while it is suspended.
  static Task<> Unload() {
    // Lets the frame that used the cheat end before anything is unloaded.
    co_await NextFrame();
    // Unloading comes first: only then is the assets' memory free to be returned.
    const size_t count = AssetUnloading::UnloadUnused();
    MemoryStatistics::ReturnFreeMemory();
    Log::Info(Format("Unloaded {} unused assets", count));
  }

  STORED(UnloadUnusedResourcesCheat, BaseCheat);
};

// Sets a preference to 1, or deletes it when it is there.
class WritePlayerPrefsCheat final : public BaseCheat {
  void Use() override {
    // The presence of the key decides, not its value: a key that holds 0 is deleted too, and the
    // next use sets it to 1.
    if (Preferences::HasKey(_key))
      Preferences::DeleteKey(_key);
    else
      Preferences::SetInt(_key, 1);
    Preferences::Save();
  }

  std::string _key;

  STORED(WritePlayerPrefsCheat, BaseCheat, _key);
};

class ResetPlayerPrefsCheat final : public BaseCheat {
  // Takes every preference with it, including the log level stored by SetLogLevelCheat.
  void Use() override { Preferences::DeleteAll(); }

  STORED(ResetPlayerPrefsCheat, BaseCheat);
};

// The listed entries of the device's key store, masked in the log: a secret is never shown in the clear.
class ShowKeyChainValuesCheat final : public BaseCheat {
  void Use() override {
    // Leaves before any key is read; the error in the log is the only result on Android.
    if (Platform::Current() == RuntimePlatform::Android) return Log::Error("This platform does not support keychain");
    for (const std::string& key : _keys) {
      const std::string value = SecureStore::Get(key);
      // The key's name is logged as it is, only the value is masked. An empty value goes round the
      // masking and is logged as "(none)".
      Log::Info(Format("{}: {}", key, value.empty() ? std::string("(none)") : LogMasking::MaskIdentifier(value)));
    }
  }

  // Names of the entries to look up; with an empty list nothing is logged.
  std::vector<std::string> _keys;

  STORED(ShowKeyChainValuesCheat, BaseCheat, _keys);
};

class ClearKeyChainCheat final : public BaseCheat {
  void Use() override {
    if (Platform::Current() == RuntimePlatform::Android) return Log::Error("This platform does not support keychain");
    // Touches the listed keys only; other entries of the store stay as they are.
    for (const std::string& key : _keys) SecureStore::Set(key, "");
  }

  std::vector<std::string> _keys;

  STORED(ClearKeyChainCheat, BaseCheat, _keys);
};

class EnterFullscreen final : public BaseCheat {
  // Using it raises this error and leaves the screen mode alone.
  void Use() override { throw std::logic_error("Removed from project"); }

  STORED(EnterFullscreen, BaseCheat);
};

// An event of made-up fields, to the analytics systems it names (all when it names none).
class FakeAnalyticCheat final : public BaseCheat {
  void Use() override {
    auto receivers = static_cast<AnalyticsSystems>(0);
    // Joins the systems as bit flags, by way of int: flags 1 and 4 give 5. A system listed twice
    // changes nothing.
    for (const AnalyticsSystems system : _analyticReceivedSystems)
      receivers = static_cast<AnalyticsSystems>(static_cast<int>(receivers) | static_cast<int>(system));
    // Without this an empty list would leave the mask at 0 and address no system.
    if (_analyticReceivedSystems.empty()) receivers = AnalyticsSystems::All;
    Message::Analytics::Publish(receivers, New<DebugAnalyticEvent>(_eventParameters));
  }

  std::vector<std::string> _eventParameters;
  std::vector<AnalyticsSystems> _analyticReceivedSystems;

  STORED(FakeAnalyticCheat, BaseCheat, _eventParameters, _analyticReceivedSystems);
};

// Sends our own analytics an upload that its intake refuses, so that the channel's alert shows.
class NetworkAlertCheat final : public BaseCheat {
  void Use() override { Send(_channel).Forget(); }

  // The channel is passed by value, so the coroutine keeps its own copy and needs nothing of the
  // cheat.
  static Task<> Send(Channel channel) { co_await WriteBrokenKwlAnalyticsCommand("", channel).Execute(); }

  Channel _channel = Channel::DirectCriticalErrors;

  STORED(NetworkAlertCheat, BaseCheat, _channel);
};

class TestExceptionFromLogSystemCheat final : public BaseCheat {
  // Hands the exception to the log without throwing it, so Use returns normally, unlike in the two
  // cheats that follow.
  void Use() override { Log::Exception(std::runtime_error("Test exception from log system")); }

  STORED(TestExceptionFromLogSystemCheat, BaseCheat);
};

// Throws from three calls deep, so that the report shows them all.
class TestExceptionWithCallChainCheat final : public BaseCheat {
  void Use() override { FirstMethod(); }

  // Kept out of line, as the compiler could otherwise fold the three methods into Use and their
  // frames would be gone from the call stack.
  [[gnu::noinline]] static void FirstMethod() { SecondMethod(); }
  [[gnu::noinline]] static void SecondMethod() { ThirdMethod(); }
  [[gnu::noinline]] static void ThirdMethod() { throw std::exception(); }

  STORED(TestExceptionWithCallChainCheat, BaseCheat);
};

class TestUnhandledExceptionCheat final : public BaseCheat {
  // Leaves Use as a thrown exception; nothing in this class catches it.
  void Use() override { throw std::runtime_error("Test unhandled exception"); }

  STORED(TestUnhandledExceptionCheat, BaseCheat);
};

// Ends the game as a crash would, to try the crash reports.
class GameCrashCheat final : public BaseCheat {
  void Use() override { ForcedCrash::Crash(_categoryId); }

  ForcedCrashCategory _categoryId = ForcedCrashCategory::Abort;

  STORED(GameCrashCheat, BaseCheat, _categoryId);
};

// Keeps growing texts, one a frame, until memory runs out.
class CrashOutOfMemoryStringCrash final : public BaseCheat {
  void Use() override { Grow().Forget(); }

  // The joined text more than doubles with each frame: it goes from n characters to 2n plus the
  // six or seven digits of a new number. After 10 frames it has about 7000 characters, after 25
  // over 200 million, and the kept texts together hold as many again.
  static Task<> Grow() {
    std::vector<std::string> texts;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> numbers(100000, 9999998);
    std::string all;
    for (;;) {
      std::string text = std::to_string(numbers(random)) + all;
      // Must come before the move below, which leaves the text without its content.
      all += text;
      texts.push_back(std::move(text));
      // Gives the frame back, so the game keeps running while memory fills up.
      co_await NextFrame();
    }
  }

  STORED(CrashOutOfMemoryStringCrash, BaseCheat);
};

// Raises the level, with the level-up popup at the end if asked.
class AddLevelCheat final : public BaseCheat {
public:
  // Returns the problems found; an empty list means the settings are valid. The default count of 1
  // passes.
  std::vector<std::string> Validate() const {
    if (_levelCount > 0) return {};
    return {"_levelCount must be above 0"};
  }

private:
  void Use() override { AddLevelCommand{.LevelCount = _levelCount, .ShowPopup = _showPopup}.Execute().Forget(); }

  int _levelCount = 1;
  bool _showPopup = false;

  STORED(AddLevelCheat, BaseCheat, _levelCount, _showPopup);
};

// The same, for a cheat that runs a command.
class AddLevelCheatCommand final : public ICheatCommand {
public:
  // Returns the command's task and does not forget it, so whoever runs this can wait for the level
  // change and see its failure.
  Task<> Execute() override { return AddLevelCommand{.LevelCount = _levelCount, .ShowPopup = _showPopup}.Execute(); }

private:
  int _levelCount = 1;
  bool _showPopup = false;

  STORED(AddLevelCheatCommand, Object, _levelCount, _showPopup);
};

// Leaves the player one point of experience short of the next level.
class AddExperienceCapCheat final : public BaseCheat {
public:
  // The amount is worked out at use, so the item to give is the one setting to check.
  std::vector<std::string> Validate() const {
    if (_consumableConfig) return {};
    return {"_consumableConfig is missing"};
  }

private:
  void Use() override {
    const auto levels = Session::Provider::Get<IUserLevelProvider>();
    // With 500 needed and 420 owned this gives 79, which leaves the player at 499.
    const int missing = levels->LevelUpExperienceQuantity() - levels->ExperienceCount() - 1;
    // At 499 of 500 nothing is missing, and a player already past that point must not be given a
    // negative amount.
    if (missing <= 0) return;
    // The amount is counted in experience, so the configured item has to be the one that grants
    // experience.
    AddConsumablesCommand{.Consumables = {{_consumableConfig, missing}}, .SourceActionName = CheatSource}
        .Execute()
        .Forget();
  }

  Ref<ItemConsumableConfig> _consumableConfig;

  STORED(AddExperienceCapCheat, BaseCheat, _consumableConfig);
};

// Starts a temporary booster for its own time; its name is the booster's.
class ActivateTemporaryBoosterCheat final : public BaseCheat {
public:
  // Worked out from the id on each call, so the name follows the configured booster.
  std::string Name() const override { return UtilityCheatNames::BoosterName(_boosterUid); }

private:
  void Use() override {
    ActivateTemporaryBoosterCommand{.BoosterUid = _boosterUid, .Source = CheatSource}.Execute().Forget();
  }

  std::string _boosterUid;

  STORED(ActivateTemporaryBoosterCheat, BaseCheat, _boosterUid);
};

// Gives countable boosters; "double coins +3".
class AddConsumableBoostersCheat final : public BaseCheat {
public:
  // The count is part of the name, so two cheats for the same booster with different counts can be
  // told apart.
  std::string Name() const override { return Format("{} +{}", UtilityCheatNames::BoosterName(_boosterUid), _count); }

private:
  void Use() override {
    AddConsumableBoostersCommand{.BoosterUid = _boosterUid, .Count = _count, .Source = CheatSource}.Execute().Forget();
  }

  std::string _boosterUid;
  int _count = 1;

  STORED(AddConsumableBoostersCheat, BaseCheat, _boosterUid, _count);
};

class ClearBoostersCheat final : public BaseCheat {
  // Starts the deactivation and does not wait for it to end.
  void Use() override { Session::Provider::Get<IBoostersProvider>()->DeactivateAll().Forget(); }

  STORED(ClearBoostersCheat, BaseCheat);
};

// Lets the bubbles' layer draw past its edges, or clips it again.
class ToggleBubblesMaskCheat final : public BaseCheat {
  void Use() override {
    const auto layer = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Bubble);
    if (!layer) return;
    // Flips whatever state the mask is in, so the cheat remembers nothing itself; a layer without
    // a mask is left alone.
    if (const auto mask = layer->Owner()->GetComponent<RectMask>()) mask->SetEnabled(!mask->IsEnabled());
  }

  STORED(ToggleBubblesMaskCheat, BaseCheat);
};

// The ad network's own debugging view.
class ShowMaxSdkDebuggerCommand final : public BaseCheat {
  void Use() override {
    // Asks with TryGet, so a session without this provider makes the cheat do nothing.
    if (const auto ads = Session::Provider::TryGet<IAppLovinServiceProvider>()) ads->ShowDebugger();
  }

  STORED(ShowMaxSdkDebuggerCommand, BaseCheat);
};

REGISTER_STORED(ShowPopupCheat);
REGISTER_STORED(ReloadGameCheat);
REGISTER_STORED(SetLogLevelCheat);
REGISTER_STORED(UnloadUnusedResourcesCheat);
REGISTER_STORED(WritePlayerPrefsCheat);
REGISTER_STORED(ResetPlayerPrefsCheat);
REGISTER_STORED(ShowKeyChainValuesCheat);
REGISTER_STORED(ClearKeyChainCheat);
REGISTER_STORED(EnterFullscreen);
REGISTER_STORED(FakeAnalyticCheat);
REGISTER_STORED(NetworkAlertCheat);
REGISTER_STORED(TestExceptionFromLogSystemCheat);
REGISTER_STORED(TestExceptionWithCallChainCheat);
REGISTER_STORED(TestUnhandledExceptionCheat);
REGISTER_STORED(GameCrashCheat);
REGISTER_STORED(CrashOutOfMemoryStringCrash);
// The checked form goes with the class's Validate; the plain form is for classes without one.
REGISTER_CHECKED_STORED(AddLevelCheat);
REGISTER_STORED(AddLevelCheatCommand);
REGISTER_CHECKED_STORED(AddExperienceCapCheat);
REGISTER_STORED(ActivateTemporaryBoosterCheat);
REGISTER_STORED(AddConsumableBoostersCheat);
REGISTER_STORED(ClearBoostersCheat);
REGISTER_STORED(ToggleBubblesMaskCheat);
REGISTER_STORED(ShowMaxSdkDebuggerCommand);

}  // namespace Tidewell
