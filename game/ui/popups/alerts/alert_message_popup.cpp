/*
 * Fills the system alert from its model when the element is created, and wires up the buttons the
 * model offers. A press runs that button's action, if it has one, and then asks for the alert to
 * be hidden.
 */
#include "game/ui/popups/alerts/alert_message_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class AlertMessagePopup final : public BaseUiElement<AlertMessageModel> {
  Task<> OnCreateElement() override {
    const AlertMessageModel& model = *Model();
    ConfigureText(*_headerText, model.HeaderText);
    ConfigureText(*_messageText, model.MessageText);
    ConfigureText(*_okButtonText, model.OkOverrideText);
    ConfigureText(*_retryButtonText, model.RetryOverrideText);
    ConfigureText(*_reloadButtonText, model.ReloadOverrideText);
    if (model.ShowReload) Offer(*_reloadButton, model.ReloadAction);
    if (model.ShowRetry) Offer(*_retryButton, model.RetryAction);
    if (model.ShowOk) Offer(*_okButton, model.OkAction);
    return BaseUiElement::OnCreateElement();
  }

  // An empty text leaves the target as it is, so the template's own wording stays.
  void ConfigureText(TextTarget& target, const std::string& text) const {
    if (!text.empty()) Model()->UseLocalization ? target.SetLocalizationKey(text) : target.SetText(text);
  }

  // Nothing here switches a button off, so one that is not offered keeps the active state it has
  // in the template. The action is copied into the subscription, because the parameter is gone by
  // the time of the press.
  void Offer(Button& button, Action action) {
    button.Owner()->SetActive(true);
    EngineEvents() += button.OnClick.Subscribe(this, [this, action] {
      if (action) action();

      // A reload may have taken the whole interface away by now.
      HideElementSafeCommand(Model()).Execute().Forget();
    });
  }

  Ref<TextTarget> _headerText;
  Ref<TextTarget> _messageText;
  Ref<Button> _reloadButton;
  Ref<TextTarget> _reloadButtonText;
  Ref<Button> _retryButton;
  Ref<TextTarget> _retryButtonText;
  Ref<Button> _okButton;
  Ref<TextTarget> _okButtonText;

  STORED(AlertMessagePopup, BaseUiElement, _headerText, _messageText, _reloadButton, _reloadButtonText, _retryButton,
         _retryButtonText, _okButton, _okButtonText);
};

REGISTER_STORED(AlertMessagePopup);

}  // namespace Tidewell
