/*
 * Implements the platform service four times: for Android, iOS, the desktop, and a platform with
 * neither dialogs nor a store. Android and the desktop hand a dialog object to AskWithDialog,
 * which turns its button event into an awaited answer and cleans up afterwards. iOS has no such
 * object and completes its answer from a callback. The base class supplies what the platforms
 * share, with quitting as the default way to restart.
 */
#include <cstdlib>

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "engine/loop/engine.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/files/data_folders.h"
#include "game/core/files/file_utility.h"
#include "game/core/global/global_constants.h"
#include "game/core/services/base_service.h"
#include "game/core/text/strings.h"
#include "game/network/environment/environment_utility.h"
#include "game/services/native/android_utility.h"
#include "game/services/native/ios_plugins.h"
#include "game/services/native/message_box_dialog.h"
#include "game/services/native/open_link_command.h"
#include "game/services/native/platform_native_service.h"

namespace Tidewell {
namespace {

// A native dialog, inside a transaction of that name: open from before the dialog is made until it is gone.
Task<int> AskWithDialog(std::string transactionName, Ref<IPopupDialog> dialog, MessageBox content) {
  const auto transaction = New<CrashCaptureTransaction>(std::move(transactionName), true);
  // Guards run in reverse order of declaration, also when an exception leaves the coroutine: the
  // dialog is disposed of first, then the transaction closes, so the "Dispose" log still falls
  // inside it.
  const ScopeGuard close([&] { transaction->Close(); });
  // The handler holds a copy of this source, and completing the copy completes the task awaited
  // below.
  const TaskSource<int> answer;
  // Subscribing comes before Show, so that no answer can be missed. Detach lets the subscription
  // outlive this statement; the dialog's Dispose ends it by clearing the event.
  dialog->OnButtonEvent.Subscribe([answer](int button) { answer.Complete(button); }).Detach();
  const ScopeGuard dispose([&] {
    transaction->SetLog("Dispose");
    dialog->Dispose();
  });
  transaction->SetLog("Show");
  dialog->Show(content.Title, content.Message, content.Buttons);
  co_return co_await answer.GetTask();
}

}  // namespace

// What the platforms share.
class BaseNativeService : public BaseService, public IPlatformNativeService {
public:
  // iOS, the desktop and the dummy keep this; Android overrides it with the plugin's restart.
  void Restart() override { Engine::Current().RequestQuit(); }

protected:
  static const std::string& PackageId() { return DeviceInfo::Current().PackageId; }

private:
  Task<> OnRun() override { return {}; }
};

// Works through our Android plugin.
class AndroidNativeService final : public BaseNativeService {
  Task<int> ShowPopup(std::string title, std::string message, std::vector<std::string> buttons) override {
    return AskWithDialog("AndroidNativeService ShowPopup", AndroidUtility::CreatePopup(), {title, message, buttons});
  }

  // The rate dialog brings its own texts.
  Task<int> ShowRatePopup() override {
    return AskWithDialog("AndroidNativeService ShowRatePopup", AndroidUtility::CreateRatePopup(),
                         {.Buttons = {"", "", ""}});
  }

  Task<bool> OpenStore() override {
    const auto transaction = New<CrashCaptureTransaction>("AndroidNativeService OpenStore", true);
    const ScopeGuard close([&] { transaction->Close(); });
    // OpenGooglePlay reports nothing back, so the answer is true as soon as the call has returned.
    AndroidUtility::OpenGooglePlay("");
    co_return true;
  }

  void Restart() override { AndroidUtility::Restart(); }

  // The package id appears twice: for com.example.game the path is
  // /data/user/0/com.example.game/com.example.game/Local Store/.
  std::string FlashLocalStoragePath() const override {
    return Format("/data/user/0/{0}/{0}/Local Store/", PackageId());
  }

  STORED(AndroidNativeService, BaseNativeService);
};

// Works through the iOS plugins.
class IosNativeService final : public BaseNativeService {
  // The callback carries its own copy of the source, so the press can arrive long after Show has
  // returned; the coroutine stays suspended until then.
  Task<int> ShowPopup(std::string title, std::string message, std::vector<std::string> buttons) override {
    const TaskSource<int> answer;
    IosDialogPopup::Show(title, message, buttons, [answer](int button) { answer.Complete(button); });
    co_return co_await answer.GetTask();
  }

  // There is no rate dialog here, so the answer is at once the one for no button pressed.
  Task<int> ShowRatePopup() override { co_return -1; }

  Task<bool> OpenStore() override {
    // A storeId that does not parse as a 32-bit number leaves this empty: no page is opened and
    // the caller gets false.
    const auto appId = ParseInt32(EnvironmentUtility::GetVariable("storeId", ""));
    if (appId) AppStore::OpenAppStore(*appId);
    co_return appId.has_value();
  }

  std::string FlashLocalStoragePath() const override {
    // Library is a sibling of the data folder, hence the step up: a data path of /c/Documents
    // leads to /c/Library/Application Support/, then the package id and Local Store/.
    const std::string container = PathUtility::GetParentPath(PersistentDataUtility::Path());
    return Format("{}/Library/Application Support/{}/Local Store/", container, PackageId());
  }

  STORED(IosNativeService, BaseNativeService);
};

// Works through the desktop's message box and browser.
class DesktopNativeService final : public BaseNativeService {
  Task<int> ShowPopup(std::string title, std::string message, std::vector<std::string> buttons) override {
    return AskWithDialog("DesktopNativeService ShowPopup", New<MessageBoxDialog>(), {title, message, buttons});
  }

  Task<int> ShowRatePopup() override { co_return -1; }

  // A desktop with nothing to open the store's page with says so, rather than answer the tap with nothing.
  Task<bool> OpenStore() override { co_return co_await OpenLinkCommand{Global::Links::RATE_APP}.Execute(); }

  std::string FlashLocalStoragePath() const override { return PersistentDataUtility::GetPath("Local Store/"); }

  STORED(DesktopNativeService, BaseNativeService);
};

// For a platform with no dialogs and no store.
class DummyNativeService final : public BaseNativeService {
  Task<int> ShowPopup(std::string, std::string, std::vector<std::string>) override { co_return -1; }
  Task<int> ShowRatePopup() override { co_return 0; }
  Task<bool> OpenStore() override { co_return false; }

  std::string FlashLocalStoragePath() const override {
    // getenv gives null when the variable is not set, and a null pointer must not reach the
    // formatting.
    const char* home = std::getenv("HOME");
    return Format("{}/AppData\\Roaming\\{}\\Local Store\\", home ? home : "", PackageId());
  }

  STORED(DummyNativeService, BaseNativeService);
};

REGISTER_STORED(AndroidNativeService);
REGISTER_STORED(IosNativeService);
REGISTER_STORED(DesktopNativeService);
REGISTER_STORED(DummyNativeService);

}  // namespace Tidewell
