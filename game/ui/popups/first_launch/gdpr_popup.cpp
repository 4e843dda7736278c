/*
 * Shows the consent texts and passes the player's choices to the model's callbacks. The texts are
 * set as ready strings, not as keys, so the caller has to translate them first. OK runs its
 * callback and hides the popup, while the two link buttons run theirs and leave it open.
 */
#include "game/ui/popups/first_launch/gdpr_popup.h"

#include "engine/canvas/controls/button.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class GdprPopup final : public BaseUiElement<GdprPopupModel> {
  Task<> OnCreateElement() override {
    const GdprPopupModel& model = *Model();
    _okButtonText->SetText(model.OkText);
    _showPrivacyPolicyButtonText->SetText(model.ShowPrivacyPolicyText);
    _showTermsOfServiceButtonText->SetText(model.ShowTermsOfServiceText);
    _headerText->SetText(model.HeaderText);
    _messageText->SetText(model.MessageText);
    EngineEvents() += _okButton->OnClick.Subscribe(this, &GdprPopup::OnOkClick);
    // A link button without a callback stays in place and simply does nothing here when pressed.
    if (model.ShowPrivacyPolicy) EngineEvents() += _showPrivacyPolicyButton->OnClick.Subscribe(model.ShowPrivacyPolicy);
    if (model.ShowTermsOfService)
      EngineEvents() += _showTermsOfServiceButton->OnClick.Subscribe(model.ShowTermsOfService);
    return BaseUiElement::OnCreateElement();
  }

  void OnOkClick() {
    // Ok runs before Hide, so whoever waits for the consent is told before the popup starts to
    // close.
    if (Model()->Ok) Model()->Ok();
    Hide();
  }

  Ref<Button> _okButton;
  Ref<Button> _showPrivacyPolicyButton;
  Ref<Button> _showTermsOfServiceButton;
  Ref<TextTarget> _okButtonText;
  Ref<TextTarget> _showPrivacyPolicyButtonText;
  Ref<TextTarget> _showTermsOfServiceButtonText;
  Ref<TextTarget> _headerText;
  Ref<TextTarget> _messageText;

  STORED(GdprPopup, BaseUiElement, _okButton, _showPrivacyPolicyButton, _showTermsOfServiceButton, _okButtonText,
         _showPrivacyPolicyButtonText, _showTermsOfServiceButtonText, _headerText, _messageText);
};

REGISTER_STORED(GdprPopup);

}  // namespace Tidewell
