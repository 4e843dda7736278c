/*
 * Asks a question with OK and Cancel, and shows the item it is about when there is one. The model
 * keeps the question and both callbacks, which can be replaced together. When shown, the popup
 * passes the tags to the message label, fills in the item and the texts, and subscribes its
 * buttons. Both buttons lead to Hide, and OnHide picks the callback by the flag that OK sets.
 */
#include "game/ui/popups/confirmations/confirmation_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

ConfirmationPopupModel::ConfirmationPopupModel(Question question, Action onOk, Action onCancel) {
  UpdateParameters(std::move(question), std::move(onOk), std::move(onCancel));
}

ConfirmationPopupModel::ConfirmationPopupModel(std::string localizationKey, Action onOk, Action onCancel)
    : ConfirmationPopupModel(Question{std::move(localizationKey)}, std::move(onOk), std::move(onCancel)) {}

// Replaces the question and both callbacks as a whole, so a null callback clears the earlier one.
// HeaderTextKey is not part of it and keeps its value.
void ConfirmationPopupModel::UpdateParameters(Question question, Action onOk, Action onCancel) {
  _question = std::move(question);
  _onOk = std::move(onOk);
  _onCancel = std::move(onCancel);
}

const std::string& ConfirmationPopupModel::LocalizationKey() const {
  // An empty key is only logged and still returned; the popup then leaves the message text as the
  // template has it.
  if (_question.LocalizationKey.empty()) Log::Error("Popup text callback is null.");
  return _question.LocalizationKey;
}

// The callbacks run as copies, since one may well refill this model.
void ConfirmationPopupModel::OnOkInvoke() const {
  // OK is expected to do something, so a missing callback is logged, while a missing cancel
  // callback is passed over in silence.
  if (const Action onOk = _onOk) return onOk();
  Log::Error("OnOk callback callback is null.");
}

void ConfirmationPopupModel::OnCancelInvoke() const {
  if (const Action onCancel = _onCancel) onCancel();
}

class ConfirmationPopup final : public BaseUiElement<ConfirmationPopupModel> {
  void OnShow() override {
    if (Model()->Tag()) _message->AddContextTag(*Model()->Tag());
    for (const LocalizationTag& tag : Model()->MoreTags()) _message->AddContextTag(tag);
    // A name that a player wrote shows as it stands: colour tags in it are not read.
    if (_message->Label()) _message->Label()->SetRich(!(Model()->Tag() && Model()->Tag()->IsPlain()));
    ShowItem(Model()->GetConsumableInfo());
    SetKeyUnlessBlank(_headerText, Model()->HeaderTextKey);
    SetKeyUnlessBlank(_message, Model()->LocalizationKey());
    EngineEvents() += _okButton->OnClick.Subscribe(this, &ConfirmationPopup::OnOkClick);
    EngineEvents() += _canselButton->OnClick.Subscribe(this, &ConfirmationPopup::Hide);
  }

  // The answer is given here and not in the click, so closing the popup in another way counts as a
  // cancel.
  void OnHide() override { _ok ? Model()->OnOkInvoke() : Model()->OnCancelInvoke(); }

  void ShowItem(const std::optional<ConsumableInfo>& item) const {
    // Without an item both the image and the count are hidden. An item that has no icon hides only
    // the image and still shows its count.
    const Ref<Sprite> icon = item ? GetIcon(*item) : nullptr;
    if (_consumableImage) _consumableImage->Owner()->SetActive(icon != nullptr);
    if (_consumableImage) _consumableImage->SetSprite(icon);
    if (_consumableCount) _consumableCount->Owner()->SetActive(item.has_value());
    if (item && _consumableCount) _consumableCount->SetText(LocalizationUtility::ToGroupedString(item->Count));
  }

  void OnOkClick() {
    // Set before Hide, since OnHide reads it to choose the callback.
    _ok = true;
    Hide();
  }

  Ref<TextTarget> _headerText;
  Ref<TextTarget> _message;
  Ref<Button> _okButton;
  Ref<Button> _canselButton;
  Ref<Image> _consumableImage;
  Ref<TextTarget> _consumableCount;
  bool _ok = false;

  STORED(ConfirmationPopup, BaseUiElement, _headerText, _message, _okButton, _canselButton, _consumableImage,
         _consumableCount);
};

REGISTER_STORED(ConfirmationPopup);

}  // namespace Tidewell
