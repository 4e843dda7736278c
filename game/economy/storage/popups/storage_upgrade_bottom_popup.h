#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class StorageConfigsContainer;
struct StorageUpgradePopupModel;
class TextTarget;

struct StorageUpgradeBottomPopupModel final : BaseUiElementModel {
  Ref<StorageConfigsContainer> Storage;
};

// Says which storage is full and offers its upgrade. It closes itself once an upgrade has made room, and when the
// people bar, which opens over it at the foot of the screen, has moved.
class StorageUpgradeBottomPopup final : public BaseUiElement<StorageUpgradeBottomPopupModel> {
  void OnShow() override;
  void OnHide() override;
  Task<> OnUpgradeButtonClick();
  Task<> ShowOffer(Ref<StorageUpgradePopupModel> offer);

  Ref<TextTarget> _headerText;
  Ref<TextTarget> _descriptionText;
  Ref<Button> _upgradeButton;
  // From the press until its upgrade popup has gone, so that a second press opens no second one.
  bool _isOfferOpening = false;
  Subscription _offerHid;
  Subscription _peopleBarMoved;

  STORED(StorageUpgradeBottomPopup, BaseUiElement, _headerText, _descriptionText, _upgradeButton);
};

}  // namespace Tidewell
