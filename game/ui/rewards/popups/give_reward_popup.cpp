/*
 * Shows a single reward in a popup and sends it off at the first tap. The popup fills the model of
 * its item from the attachment, and on the tap passes the item itself to the effects as the
 * element to fly. The effect calls back into the item, which then hides its count.
 */
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "game/ui/rewards/predefined_effect_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

struct GiveRewardItemModel final : BaseUiElementModel {
  Ref<Sprite> Icon;
  int Count = 0;
  // Weak because the popup holds the item and the item holds this model; a strong reference would
  // close a cycle.
  Weak<IUiElement> Parent;
};

// The reward's picture, which itself flies to the counter.
class GiveRewardItem final : public BaseUiElement<GiveRewardItemModel>, public IPredefinedEffectElement {
  Ref<IUiElement> Parent() const override { return Model()->Parent.Lock(); }
  void OnEffectPlayed() override { _count->Owner()->SetActive(false); }

  Task<> OnCreateElement() override {
    _count->SetText(LocalizationUtility::ToTimesString(Model()->Count));
    // A count of 0 shows the picture alone.
    _count->Owner()->SetActive(Model()->Count != 0);
    _icon->SetColor(Color::White());
    _icon->SetOverrideSprite(Model()->Icon);
    return BaseUiElement::OnCreateElement();
  }

  Ref<Image> _icon;
  Ref<TextTarget> _count;

  STORED(GiveRewardItem, BaseUiElement, _icon, _count);
};

// One reward, taken by a tap anywhere.
class GiveRewardPopup final : public BaseUiElement<GiveRewardPopupModel>, public IPointerPressHandler {
  Task<> OnCreateElement() override {
    const auto item = New<GiveRewardItemModel>();
    item->Icon = Model()->Attachment->ItemConfig()->Icon();
    item->Count = Model()->Attachment->Count();
    item->Parent = this;
    // The model is filled completely before this, as the item reads icon and count from it.
    _item->SetAndUpdateModel(item);
    SetKeyUnlessBlank(_description, Model()->DescriptionKey);
    return BaseUiElement::OnCreateElement();
  }

  void OnPointerClick(const PointerEvent&) override {
    // The first tap finds false and goes on, leaving true behind; a second tap before the popup
    // has gone stops here. Otherwise the reward would fly twice and the source be completed twice.
    if (std::exchange(_isPickedUp, true)) return;
    // Started before Hide, while the item that the effect is made from still stands in the popup.
    EffectUtility::CreateOverlayConsumableEffects({EffectUtility::ElementAttachment{_item, Model()->Attachment}});
    Model()->PickUpCompletionSource.Complete();
    Hide();
  }

  Ref<GiveRewardItem> _item;
  Ref<TextTarget> _description;
  bool _isPickedUp = false;

  STORED(GiveRewardPopup, BaseUiElement, _item, _description);
};

REGISTER_STORED(GiveRewardItem);
REGISTER_STORED(GiveRewardPopup);

}  // namespace Tidewell
