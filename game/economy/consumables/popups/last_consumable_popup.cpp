/*
 * Shows the crop's icon and count and offers two ways out. Confirming runs the model's callback
 * and then hides the popup, while cancelling only hides it, so the caller hears nothing of a
 * refusal through Confirm.
 */
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/popups/last_consumable_popup_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Warns that a spend would leave nothing of a crop to plant again.
class LastConsumablePopup final : public BaseUiElement<LastConsumablePopupModel> {
  void OnShow() override {
    _consumableCount->SetText(LocalizationUtility::ToGroupedString(Model()->ConsumableCount));
    // A config without an icon leaves the template's own sprite in place.
    if (Model()->Config->Icon()) _consumableImage->SetOverrideSprite(Model()->Config->Icon());
    EngineEvents() += _confirmButton->OnClick.Subscribe(this, &LastConsumablePopup::OnConfirm);
    EngineEvents() += _cancelButton->OnClick.Subscribe(this, &LastConsumablePopup::Hide);
  }

  void OnConfirm() {
    // The callback is optional, and it runs while the popup is still open; the popup hides in
    // either case.
    if (Model()->Confirm) Model()->Confirm();
    Hide();
  }

  Ref<Image> _consumableImage;
  Ref<TextTarget> _consumableCount;
  Ref<Button> _confirmButton;
  Ref<Button> _cancelButton;

  STORED(LastConsumablePopup, BaseUiElement, _consumableImage, _consumableCount, _confirmButton, _cancelButton);
};

REGISTER_STORED(LastConsumablePopup);

}  // namespace Tidewell
