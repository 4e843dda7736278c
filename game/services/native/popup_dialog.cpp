/*
 * Drives a dialog that lives in the Android plugin. Show keeps the texts, because the dialog is
 * taken down when the application pauses and must be shown again from them on return. Two flags
 * decide what is on screen: _showed is what the owner wants, _isPaused whether it has to wait.
 */
#include "game/services/native/popup_dialog.h"

#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/loop/loop.h"
#include "engine/mobile/android_bridge.h"

namespace Tidewell {
namespace {

constexpr char UTILITY_POPUP_CALLBACKS_INTERFACE[] = "com.ostraworks.qxandroidutilities.IPopupDialogCallbacks";

}  // namespace

// The plugin's calls arrive here by method name, and only OnButton is passed on, its first
// argument being the button's index. The pause state is read once, then kept up to date by the
// subscription.
void PopupDialogProxy::OnConstructed() {
  const auto onCallback = Bind(this, [this](const std::string& method, const AndroidArguments& arguments) {
    if (method == "OnButton") OnButtonEvent.Invoke(std::get<int>(arguments.at(0)));
  });
  _dialog->Call("SetCallbacks", {AndroidBridge::Runtime()->NewProxy(UTILITY_POPUP_CALLBACKS_INTERFACE, onCallback)});
  _isPaused = Engine::Current().IsPaused();
  _pauseSubscription = Loop::OnPause().Subscribe(this, &PopupDialogProxy::OnPauseChanged);
}

bool PopupDialogProxy::IsVisible() const { return std::get<bool>(_dialog->Call("IsVisible")); }

void PopupDialogProxy::Show(std::string title, std::string message, std::vector<std::string> buttons) {
  _title = std::move(title);
  _message = std::move(message);
  _buttons = std::move(buttons);
  _showed = true;
  // While paused the request is only remembered; OnPauseChanged shows the dialog later.
  if (!_isPaused) ShowDialog();
}

void PopupDialogProxy::Hide() {
  _showed = false;
  _dialog->Call("Hide");
}

void PopupDialogProxy::Dispose() {
  // A second call ends here. Below, the callbacks go before Hide, so that hiding cannot raise a
  // button event, and _dialog is cleared last because Hide still uses it.
  if (!_dialog) return;
  _pauseSubscription.Reset();
  _dialog->Call("SetCallbacks", {AndroidValue()});
  OnButtonEvent.Clear();
  Hide();
  _dialog = nullptr;
}

void PopupDialogProxy::OnPauseChanged(bool isPaused) {
  _isPaused = isPaused;
  Console::Info(Format("Pause changed: {0}", isPaused));
  if (!_showed) return;
  // This calls the plugin's Hide directly: the method Hide would also clear _showed, and the
  // dialog would not come back.
  if (isPaused)
    _dialog->Call("Hide");
  else
    ShowDialog();
}

void PopupDialogProxy::ShowDialog() { _dialog->Call("Show", {_title, _message, _buttons}); }

}  // namespace Tidewell
