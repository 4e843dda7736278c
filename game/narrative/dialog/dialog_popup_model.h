/*
 * Carries a conversation from ShowDialogPopupAction to DialogPopup: the speeches in playing order,
 * and the layout settings that hold for the popup as a whole.
 */
#pragma once

#include "base/stored/stored.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class CharacterConfig;

// One line of a conversation.
class CharacterSpeech {
public:
  // May be null: the speech item then leaves its name and portrait untouched.
  const Ref<CharacterConfig>& GetCharacterConfig() const { return _characterConfig; }
  const std::string& SpeechLocalizationKey() const { return _speechLocalizationKey; }
  bool RightView() const { return _rightView; }

private:
  Ref<CharacterConfig> _characterConfig;
  TextKey _speechLocalizationKey;
  bool _rightView = false;

  STORED_RECORD(_characterConfig, _speechLocalizationKey, _rightView);
};

class DialogPopupModel final : public BaseUiElementModel {
public:
  std::vector<CharacterSpeech> CharacterSpeeches;
  bool Minimize = false;
  Vector3 Offset;
};

}  // namespace Tidewell
