/*
 * Reaches Android's Java side through the engine's bridge. Calls to the game's plugin share one
 * object held by an engine module, and first check that the bridge is available: without it they
 * do nothing, or give 0 or null. RestartPure and CheckUrl leave the plugin out and call Android's
 * own classes, reached from the runtime or the current activity.
 */
#include "game/services/native/android_utility.h"

#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "engine/loop/engine.h"
#include "engine/mobile/android_bridge.h"
#include "game/services/native/popup_dialog.h"

namespace Tidewell {
namespace {

constexpr char UTILITY_CLASS_NAME[] = "com.ostraworks.qxandroidutilities.Utility";

// The field's initialiser looks the class up while the module is constructed, so PluginInstance
// may be called only after IsAvailable has answered true.
struct AndroidPlugin final : EngineModule {
  Ref<IAndroidObject> Instance = AndroidBridge::Runtime()->FindClass(UTILITY_CLASS_NAME)->CallForObject("GetInstance");
};

Ref<IAndroidObject> PluginInstance() { return Engine::Module<AndroidPlugin>().Instance; }

Ref<IPopupDialog> CreatePluginDialog(const std::string& method) {
  if (!AndroidBridge::IsAvailable()) return nullptr;
  return New<PopupDialogProxy>(PluginInstance()->CallForObject(method));
}

// Wraps the game's own launch intent so that the alarm service can send it when this process is
// gone. If an equal pending intent exists, updateCurrent keeps it and replaces its extras.
Ref<IAndroidObject> PendingLaunchIntent(const Ref<IAndroidObject>& activity) {
  constexpr int singleTop = 0x2000'0000;
  constexpr int updateCurrent = 0x800'0000;
  const auto intent = activity->CallForObject("getPackageManager")
                          ->CallForObject("getLaunchIntentForPackage", {DeviceInfo::Current().PackageId});
  intent->Call("setFlags", {singleTop});
  return AndroidBridge::Runtime()
      ->FindClass("android.app.PendingIntent")
      ->CallForObject("getActivity", {activity, 0, intent, updateCurrent});
}

}  // namespace

int AndroidUtility::GetRandom() {
  return AndroidBridge::IsAvailable() ? std::get<int>(PluginInstance()->Call("GetRandom")) : 0;
}

void AndroidUtility::RateUs(const std::string& id) {
  if (AndroidBridge::IsAvailable()) PluginInstance()->Call("RateNow", {id});
}

Ref<IPopupDialog> AndroidUtility::CreatePopup() { return CreatePluginDialog("CreatePopup"); }

Ref<IPopupDialog> AndroidUtility::CreateRatePopup() { return CreatePluginDialog("ShowRatePopup"); }

void AndroidUtility::OpenGooglePlay(const std::string& id) {
  if (AndroidBridge::IsAvailable()) PluginInstance()->Call("OpenGooglePlay", {id});
}

void AndroidUtility::RunMethod(const std::string& name) {
  if (AndroidBridge::IsAvailable()) PluginInstance()->Call(name);
}

void AndroidUtility::Restart() { RunMethod("DoRestartWithExit"); }

void AndroidUtility::RestartPure() {
  if (!AndroidBridge::IsAvailable()) return;
  // Alarm type 1 is RTC: the trigger is wall clock time in milliseconds, so the 1000 added below
  // is one second.
  constexpr int wallClockAlarm = 1;
  const auto runtime = AndroidBridge::Runtime();
  const auto activity = runtime->CurrentActivity();
  const auto launch = PendingLaunchIntent(activity);

  const int64_t trigger = std::get<int64_t>(runtime->FindClass("java.lang.System")->Call("currentTimeMillis")) + 1000;
  activity->CallForObject("getSystemService", {"alarm"})->Call("set", {wallClockAlarm, trigger, launch});
  Console::Error(Format("alarm_manager set time {}", trigger));

  // This comes after the alarm is set, because nothing more runs here once the process is killed.
  activity->Call("finish");
  const auto process = runtime->FindClass("android.os.Process");
  process->Call("killProcess", {process->Call("myPid")});
}

// Android throws for a package it does not find, so that answer comes through the catch, like
// every other std::exception on the way.
bool CanOpenURL::CheckUrl(const std::string& packageName) {
  try {
    const auto packages = AndroidBridge::Runtime()->CurrentActivity()->CallForObject("getPackageManager");
    return packages->CallForObject("getApplicationInfo", {packageName, 0}) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Tidewell
