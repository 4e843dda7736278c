#include "game/services/native/message_box_dialog.h"

#include "engine/loop/waits.h"

namespace Tidewell {
namespace {

constexpr TimeSpan HideSettleTime = std::chrono::milliseconds(250);

}  // namespace

void MessageBoxDialog::Show(std::string title, std::string message, std::vector<std::string> buttons) {
  Hide();
  Present({std::move(title), std::move(message), std::move(buttons)}).Forget();
}

void MessageBoxDialog::Hide() {
  _showing.CancelAndRenew();
  _isVisible = false;
}

void MessageBoxDialog::Dispose() {
  Hide();
  OnButtonEvent.Clear();
}

Task<> MessageBoxDialog::Present(MessageBox box) {
  _isVisible = true;
  // The box holds the whole game still: let a popup that is closing, such as consent, finish first.
  co_await DelayRealTime(HideSettleTime, _showing.Token());
  const auto button = Platform::Desktop()->ShowMessageBox(box);
  _isVisible = false;
  OnButtonEvent.Invoke(button ? static_cast<int>(*button) : NoButton);
}

}  // namespace Tidewell
