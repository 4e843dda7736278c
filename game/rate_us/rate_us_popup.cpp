/*
 * Shows the rating question and reports how it ended. Each button notes its close reason and hides
 * the popup, and OnHidden then passes the reason to the model's OnClose. What rating and support
 * actually do is left to the model's callbacks, which RateUsProvider fills in.
 */
#include "game/rate_us/rate_us_popup.h"

#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class RateUsPopup final : public BaseUiElement<RateUsPopupModel> {
  Task<> OnCreateElement() override {
    _rateButtonText->SetLocalizationKey(_rateUsButtonAndroidKey);
    _supportButtonText->SetLocalizationKey(_supportButtonAndroidKey);
    // Kept out of EngineEvents so that OnHidden can drop this one subscription itself.
    _hiding = Model()->OnHide.Subscribe(this, &RateUsPopup::OnHidden);
    EngineEvents() += _rateUsButton->OnClick.Subscribe(this, &RateUsPopup::Rate);
    EngineEvents() += _supportButton->OnClick.Subscribe(this, &RateUsPopup::OfferSupport);
    EngineEvents() += _closeButton->OnClick.Subscribe(this, &RateUsPopup::Dismiss);
    return BaseUiElement::OnCreateElement();
  }

  void Rate() {
    // Set before Hide, since OnHidden reports whatever stands here.
    _closeReason = RateUsCloseReason::Five;
    // Called while the popup is still up; RateUsProvider::Rate therefore waits for the close
    // report before it goes on.
    if (Model()->OnRateUs) Model()->OnRateUs();
    Hide();
  }

  void OfferSupport() {
    _closeReason = RateUsCloseReason::OneFour;
    const auto confirmation = New<ConfirmDialogPopupModel>();
    confirmation->HeaderTextKey = _helpKey;
    confirmation->MessageTextKey = _reportBugKey;
    // Support is not contacted by the button itself, only once the player confirms in this second
    // dialog.
    confirmation->OnOk = Model()->OnSupport;
    confirmation->CancelButtonDisable = true;
    ShowElementCommand(confirmation, true).Execute().Forget();
    Hide();
  }

  void Dismiss() {
    _closeReason = RateUsCloseReason::Tap;
    Hide();
  }

  void OnHidden() {
    // Dropped first, so that one showing is reported once.
    _hiding = {};
    for (const auto& image : _images) image->SetEnabled(true);
    for (const auto& animation : _animations) animation->SetEnabled(false);
    // The provider clears OnClose when it is released, hence the test.
    if (Model()->OnClose) Model()->OnClose(_closeReason);
  }

  TextKey _reportBugKey = "prompt.report_a_bug";
  TextKey _helpKey = "options_popup.help";
  TextKey _rateUsButtonAndroidKey = "rate_app.green_button_android";
  TextKey _supportButtonAndroidKey = "rate_app.blue_button_android";
  Ref<Button> _rateUsButton;
  Ref<Button> _closeButton;
  Ref<Button> _supportButton;
  Ref<TextTarget> _rateButtonText;
  Ref<TextTarget> _supportButtonText;
  std::vector<Ref<SkeletonGraphic>> _animations;
  std::vector<Ref<Image>> _images;  // Stand in for the animations while the popup fades.
  // Stays ClickOut when the popup is hidden by none of its three buttons.
  RateUsCloseReason _closeReason = RateUsCloseReason::ClickOut;
  Subscription _hiding;

  STORED(RateUsPopup, BaseUiElement, _reportBugKey, _helpKey, _rateUsButtonAndroidKey, _supportButtonAndroidKey,
         _rateUsButton, _closeButton, _supportButton, _rateButtonText, _supportButtonText, _animations, _images);
};

REGISTER_STORED(RateUsPopup);

}  // namespace Tidewell
