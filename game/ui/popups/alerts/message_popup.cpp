/*
 * Fills a popup with one localized message and its tags when it is shown, and lets the OK button
 * hide it.
 */
#include "game/ui/popups/alerts/message_popup.h"

#include "engine/canvas/controls/button.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class MessagePopup final : public BaseUiElement<MessagePopupModel> {
  void OnShow() override {
    _message->SetLocalizationKey(Model()->LocalizationKey);
    for (const LocalizationTag& tag : Model()->LocalizationTags) _message->AddContextTag(tag);
    // OK only hides the popup; the model has no callback for the answer.
    EngineEvents() += _okButton->OnClick.Subscribe(this, &MessagePopup::Hide);
  }

  Ref<TextTarget> _message;
  Ref<Button> _okButton;

  STORED(MessagePopup, BaseUiElement, _message, _okButton);
};

REGISTER_STORED(MessagePopup);

}  // namespace Tidewell
