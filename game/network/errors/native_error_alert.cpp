/*
 * Shows an error alert in a platform dialog and turns the index of the pressed button into a
 * result.
 */
#include "game/network/errors/native_error_alert.h"

#include "engine/loop/engine.h"
#include "game/network/commands/reload_game_command.h"
#include "game/services/native/android_utility.h"
#include "game/services/native/message_box_dialog.h"

namespace Tidewell {

void NativeErrorAlert::Show(const ErrorTexts& texts) {
  _dialog = AndroidUtility::CreatePopup();
  if (!_dialog) _dialog = New<MessageBoxDialog>();
  _dialog->OnButtonEvent.Subscribe(this, &NativeErrorAlert::OnButton).Detach();
  _dialog->Show(texts.Header, texts.Message, Buttons(texts));
}

void NativeErrorAlert::Hide() {
  // Emptying the field first makes a second call harmless, as when Close follows an answer that
  // has already hidden the dialog.
  if (const auto dialog = std::exchange(_dialog, nullptr)) dialog->Dispose();
}

std::vector<std::string> NativeErrorAlert::Buttons(const ErrorTexts& texts) const {
  if (Level() == ErrorHandlingLevel::Warning) return {texts.Ok};
  // Retry must stay first, because OnButton takes index 0 at this level for it.
  if (Level() == ErrorHandlingLevel::Medium) return {texts.Retry, texts.Reload};
  return {texts.Reload};
}

void NativeErrorAlert::OnButton(int button) {
  if (Level() == ErrorHandlingLevel::Medium && button == 0) return Close(HandleErrorResult::Retry);

  // Only the dialog goes: the alert is not marked closed, so it keeps holding back failures during
  // the reload or quit.
  Hide();
  if (button == MessageBoxDialog::NoButton) {
    Engine::Current().RequestQuit();
    return Answer(HandleErrorResult::Throw);
  }
  ReloadGameCommand().Execute().Forget();
  Answer(Level() == ErrorHandlingLevel::Warning ? HandleErrorResult::None : HandleErrorResult::Throw);
}

}  // namespace Tidewell
