#include "game/network/errors/native_error_alert.h"

#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "game/core/commands/reload_game_command.h"
#include "game/services/localization/language_commands.h"
#include "game/services/localization/packs/localization_simple_pack_config.h"
#include "game/services/native/android_utility.h"
#include "game/services/native/message_box_dialog.h"

namespace Tidewell {

// The failure may be one of the content service, so the texts are read past it.
std::string LocalizeErrorText(const std::string& key) {
  const std::string& address = TypeNameOf<INativeErrorLocalizationConfig>();
  if (!Assets::Exists(address)) return key;
  const Language language = GetLanguageCommand().Execute().Result();
  const auto texts = Assets::Load<INativeErrorLocalizationConfig>(address)->FindLocalization(language);
  return texts ? texts->GetLocalized(key) : key;
}

void NativeErrorAlert::Show() {
  _dialog = AndroidUtility::CreatePopup();
  if (!_dialog) _dialog = New<MessageBoxDialog>();
  _dialog->OnButtonEvent.Subscribe(this, &NativeErrorAlert::OnButton).Detach();
  std::vector<std::string> buttons = ButtonKeys();
  for (std::string& button : buttons) button = LocalizeErrorText(button);
  _dialog->Show(LocalizeErrorText(_content.Header), LocalizeErrorText(_content.Message), std::move(buttons));
}

void NativeErrorAlert::Hide() {
  if (const auto dialog = std::exchange(_dialog, nullptr)) dialog->Dispose();
}

std::vector<std::string> NativeErrorAlert::ButtonKeys() const {
  if (Level() == ErrorHandlingLevel::Warning) return {OK_BUTTON_KEY};
  if (Level() == ErrorHandlingLevel::Medium) return {RETRY_BUTTON_KEY, RELOAD_BUTTON_KEY};
  return {RELOAD_BUTTON_KEY};
}

void NativeErrorAlert::OnButton(int button) {
  if (Level() == ErrorHandlingLevel::Medium && button == 0) return Close(HandleErrorResult::Retry);

  Hide();
  if (button == MessageBoxDialog::NoButton) {
    Engine::Current().RequestQuit();
    return Answer(HandleErrorResult::Throw);
  }
  ReloadGameCommand().Execute().Forget();
  Answer(Level() == ErrorHandlingLevel::Warning ? HandleErrorResult::None : HandleErrorResult::Throw);
}

}  // namespace Tidewell
