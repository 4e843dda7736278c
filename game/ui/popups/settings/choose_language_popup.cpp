/*
 * Lets the player pick a language from a row of toggles, and locks the popup while the change
 * runs. OnShow marks the current language and listens to the toggles; one that turns on locks the
 * body and calls the model, whose callback unlocks it again.
 */
#include "game/ui/popups/settings/choose_language_popup.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/graphics/graphic.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class ChooseLanguagePopup final : public BaseUiElement<ChooseLanguagePopupModel> {
  struct LanguageButtonSerializableContainer {
    Language _language = Language::EN;
    Ref<Toggle> _toggle;

    STORED_RECORD(_language, _toggle);
  };

  void OnShow() override {
    SetLocked(false);
    const Language current = Model()->CurrentLanguage();
    for (const auto& [language, toggle] : _languageToggles) {
      // Set without notifying, so that marking the current language does not start a change to it.
      if (language == current) toggle->SetOnWithoutNotify(true);
      EngineEvents() += toggle->OnValueChanged.Subscribe(this, [this, language](bool isOn) {
        // A toggle that turns off chooses nothing.
        if (isOn) Choose(language);
      });
    }
  }

  void Choose(Language language) {
    SetLocked(true);
    // The lock comes first because the callback may run before ChangeLanguage returns, and the
    // unlock has to be the last word.
    Model()->ChangeLanguage(language, Bind(this, [this] { SetLocked(false); }));
  }

  void SetLocked(bool isLocked) const {
    _bodyCanvasGroup->SetInteractable(!isLocked);
    _backLocker->SetRaycastTarget(isLocked);
  }

  std::vector<LanguageButtonSerializableContainer> _languageToggles;
  Ref<CanvasGroup> _bodyCanvasGroup;
  Ref<Graphic> _backLocker;

  STORED(ChooseLanguagePopup, BaseUiElement, _languageToggles, _bodyCanvasGroup, _backLocker);
};

REGISTER_STORED(ChooseLanguagePopup);

}  // namespace Tidewell
