/*
 * Shows a general dialog from its model and reports one answer when the element is destroyed.
 * Creation wires the buttons, replaces the template's texts where the model has its own, and
 * starts the icon without waiting for it. OK sets a flag and hides, Cancel only hides, and the
 * destruction turns the flag into OnOk or OnCancel.
 */
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class ConfirmDialogPopup final : public BaseUiElement<ConfirmDialogPopupModel> {
  Task<> OnCreateElement() override {
    SetUpButton(_okButton, Model()->OkButtonDisable, &ConfirmDialogPopup::OnOK);
    SetUpButton(_noButton, Model()->CancelButtonDisable, &ConfirmDialogPopup::Hide);
    if (_infoText && !IsBlank(Model()->InfoText)) ShowInfo();
    SetKeyUnlessBlank(_okButtonText, Model()->OkButtonTextKey);
    SetKeyUnlessBlank(_noButtonText, Model()->CancelButtonTextKey);
    SetKeyUnlessBlank(_headerText, Model()->HeaderTextKey);
    SetKeyUnlessBlank(_messageText, Model()->MessageTextKey);
    if (_iconImage) ShowIcon().Forget();
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // The flag starts false, so a dialog closed without a press on OK answers with OnCancel. An
    // empty callback is skipped.
    if (const Action answer = _ok ? Model()->OnOk : Model()->OnCancel) answer();
    co_return;
  }

  void SetUpButton(const Ref<Button>& button, bool isDisabled, void (ConfirmDialogPopup::*onClick)()) {
    // A disabled button is hidden and gets no subscription; a button that the template lacks is
    // passed over.
    if (button && isDisabled) button->Owner()->SetActive(false);
    if (button && !isDisabled) EngineEvents() += button->OnClick.Subscribe(this, onClick);
  }

  void ShowInfo() const {
    _infoText->Owner()->SetActive(true);
    _infoText->SetText(Model()->InfoText);
  }

  Task<> ShowIcon() {
    // A valid reference wins over the ready sprite, which is used only when there is nothing to
    // load.
    const bool isLoaded = AssetReferenceIsValid(Model()->IconReference);
    Ref<Sprite> icon = Model()->Icon;
    if (isLoaded) icon = co_await Load<Sprite>(Model()->IconReference);
    // The dialog may have closed during the load. With neither a reference nor a sprite the
    // template's image stays as it is, but a load that gives null hides it.
    if (!IsAlive() || (!isLoaded && !icon)) co_return;
    _iconImage->Owner()->SetActive(icon != nullptr);
    _iconImage->SetSprite(icon);
  }

  void OnOK() {
    _ok = true;
    Hide();
  }

  Ref<TextTarget> _headerText;
  Ref<TextTarget> _messageText;
  Ref<TextTarget> _infoText;
  Ref<Image> _iconImage;
  Ref<Button> _okButton;
  Ref<TextTarget> _okButtonText;
  Ref<Button> _noButton;
  Ref<TextTarget> _noButtonText;
  bool _ok = false;

  STORED(ConfirmDialogPopup, BaseUiElement, _headerText, _messageText, _infoText, _iconImage, _okButton, _okButtonText,
         _noButton, _noButtonText);
};

REGISTER_STORED(ConfirmDialogPopup);

}  // namespace Tidewell
