/*
 * Shows three small popups, each of which copies a sprite and texts from its model into the
 * template's parts. Two fill themselves in OnShow, the third while it is created. They differ in
 * what follows: one runs a callback from its button and hides, one starts the granting of a found
 * consumable when it is destroyed, and one only informs.
 */
#include "game/ui/rewards/popups/reward_notice_popups.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class DecorRewardPopup final : public BaseUiElement<DecorRewardPopupModel> {
  void OnShow() override {
    _rewardImage->SetOverrideSprite(Model()->RewardSprite);
    _countText->SetText(LocalizationUtility::ToTimesString(Model()->Count));
    EngineEvents() += _button->OnClick.Subscribe(this, &DecorRewardPopup::OnButtonClick);
  }

  void OnButtonClick() {
    // The callback is taken out of the model before it runs, so a second press, even one made from
    // within it, finds null and only hides.
    if (const Action click = std::exchange(Model()->ButtonClick, nullptr)) click();
    Hide();
  }

  Ref<Image> _rewardImage;
  Ref<TextTarget> _countText;
  Ref<Button> _button;

  STORED(DecorRewardPopup, BaseUiElement, _rewardImage, _countText, _button);
};

class LocationItemFoundPopup final : public BaseUiElement<LocationItemFoundPopupModel> {
  void OnShow() override {
    _rewardImage->SetOverrideSprite(Model()->Sprite);
    _titleTextTarget->SetLocalizationKey(Model()->TitleLocalizationKey);
    _descriptionTextTarget->SetLocalizationKey(Model()->DescriptionLocalizationKey);
  }

  Task<> OnDestroyElement() override {
    const LocationItemFoundPopupModel& found = *Model();
    // The grant hangs on the element's destruction and not on a button. A quantity of 0 grants
    // nothing. The command is started without being awaited, and gets the image's position now,
    // while the image still exists.
    if (found.Quantity != 0)
      AddConsumableWithVisualDropCommand{found.ConsumableConfig, found.Quantity, _rewardImage->Owner()->Position(),
                                         found.Reason}
          .Execute()
          .Forget();
    return {};
  }

  Ref<Image> _rewardImage;
  Ref<TextTarget> _titleTextTarget;
  Ref<TextTarget> _descriptionTextTarget;

  STORED(LocationItemFoundPopup, BaseUiElement, _rewardImage, _titleTextTarget, _descriptionTextTarget);
};

class CapIncreasedNotificationPopup final : public BaseUiElement<CapIncreasedNotificationPopupModel> {
  Task<> OnCreateElement() override {
    // Added ahead of the key, so that the amount is there when the text is set.
    _notificationText->AddContextTag({"amount", LocalizationUtility::ToGroupedString(Model()->Amount)});
    _notificationText->SetLocalizationKey(Model()->LocalizationKey);
    _consumableIcon->SetSprite(Model()->ConsumableIcon);
    return BaseUiElement::OnCreateElement();
  }

  Ref<TextTarget> _notificationText;
  Ref<Image> _consumableIcon;

  STORED(CapIncreasedNotificationPopup, BaseUiElement, _notificationText, _consumableIcon);
};

REGISTER_STORED(DecorRewardPopup);
REGISTER_STORED(LocationItemFoundPopup);
REGISTER_STORED(CapIncreasedNotificationPopup);

}  // namespace Tidewell
