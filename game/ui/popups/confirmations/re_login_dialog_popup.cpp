/*
 * Asks for a new login with a message and one button. OK sets a flag and hides; the model's OnHide
 * runs at each hide, and its OnOk runs on destruction only if the flag is set.
 */
#include "game/ui/popups/confirmations/re_login_dialog_popup.h"

#include "engine/canvas/controls/button.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class ReLoginDialogPopup final : public BaseUiElement<ReLoginDialogPopupModel> {
  Task<> OnCreateElement() override {
    if (_okButton) EngineEvents() += _okButton->OnClick.Subscribe(this, &ReLoginDialogPopup::OnOK);
    SetKeyUnlessBlank(_okButtonText, Model()->OkButtonTextKey);
    SetKeyUnlessBlank(_messageText, Model()->MessageTextKey);
    return BaseUiElement::OnCreateElement();
  }

  void OnHide() override {
    if (Model()->OnHide) Model()->OnHide();
  }

  Task<> OnDestroyElement() override {
    // OnOk waits for the element's destruction instead of running in the click, and a popup closed
    // in another way skips it.
    if (_ok && Model()->OnOk) Model()->OnOk();
    co_return;
  }

  void OnOK() {
    _ok = true;
    Hide();
  }

  Ref<TextTarget> _messageText;
  Ref<Button> _okButton;
  Ref<TextTarget> _okButtonText;
  bool _ok = false;

  STORED(ReLoginDialogPopup, BaseUiElement, _messageText, _okButton, _okButtonText);
};

REGISTER_STORED(ReLoginDialogPopup);

}  // namespace Tidewell
