/*
 * Shows a one-button alert, filled from its model each time OnShow runs. The command is the short
 * way in: it builds a model from three text keys and shows it, while other callers can fill in the
 * rest of the model themselves.
 */
#include "game/ui/popups/alerts/alert_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/timers/timer.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Ok, Icon and Timer stay unset, so this alert has no icon of its own and its button does nothing
// but close it.
Task<> ShowAlertPopupCommand::Execute() const {
  const auto model = New<AlertPopupModel>();
  model->HeaderTextKey = HeaderTextKey;
  model->MessageTextKey = MessageTextKey;
  model->ButtonTextKey = ButtonTextKey;
  return ShowElementCommand(model, false).Execute();
}

class AlertPopup final : public BaseUiElement<AlertPopupModel> {
  void OnShow() override {
    EngineEvents() += _okButton->OnClick.Subscribe(this, &AlertPopup::OnOkButtonClicked);
    SetKeyUnlessBlank(_headerText, Model()->HeaderTextKey);
    SetKeyUnlessBlank(_messageText, Model()->MessageTextKey);
    SetKeyUnlessBlank(_buttonText, Model()->ButtonTextKey);
    // A template may have no image. Where it has one, a null icon switches the image's object off.
    if (_icon) {
      _icon->SetSprite(Model()->Icon);
      _icon->Owner()->SetActive(Model()->Icon != nullptr);
    }
    for (const LocalizationTag& tag : Model()->LocalizationTags) _messageText->AddContextTag(tag);
    if (const auto& timer = Model()->Timer) {
      EngineEvents() += timer->TickEvent.Subscribe(_messageText, &TextTarget::RefreshLocalization);
      EngineEvents() += timer->CompletedEvent.Subscribe(this, &AlertPopup::Hide);
    }
  }

  void OnOkButtonClicked() {
    // Ok runs before Hide is called, and a null Ok leaves just the closing.
    if (Model()->Ok) Model()->Ok();
    Hide();
  }

  Ref<Button> _okButton;
  Ref<TextTarget> _headerText;
  Ref<TextTarget> _messageText;
  Ref<TextTarget> _buttonText;
  Ref<Image> _icon;

  STORED(AlertPopup, BaseUiElement, _okButton, _headerText, _messageText, _buttonText, _icon);
};

REGISTER_STORED(AlertPopup);

}  // namespace Tidewell
