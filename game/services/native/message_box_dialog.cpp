#include "game/services/native/message_box_dialog.h"

#include "engine/loop/waits.h"

namespace Tidewell {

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
  co_await NextFrame(_showing.Token());
  const auto button = Platform::Desktop()->ShowMessageBox(box);
  _isVisible = false;
  OnButtonEvent.Invoke(button ? static_cast<int>(*button) : NoButton);
}

}  // namespace Tidewell
