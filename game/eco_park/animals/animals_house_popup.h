#pragma once

#include <functional>
#include <vector>

#include "base/events/bind.h"
#include "base/events/subscription.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/popups/consumable_info_popup_item.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/popups/alerts/progress_text_with_alert.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

namespace Message::Other {
struct UpdateConsumables;
}

// What a house tells its popup: the family, the levels as they are when asked, and the upgrade.
class AnimalsHousePopupModel final : public BaseUiElementModel {
public:
  Ref<IAnimalsFamilyConfig> AnimalsFamilyConfig;
  std::vector<Ref<IAnimalConfig>> Animals;
  std::function<int()> CurrentUpgradeLevel;
  std::function<int()> MaxUpgradeLevel;
  Ref<ItemConsumableConfig> LevelConsumableConfig;
  Action OnUpgrade;
};

// One step of the house on its card.
class AnimalsHouseUpgradeItemModel final : public BaseUiElementModel {
public:
  Ref<AnimalsHousePopupModel> AnimalsHouseModel;
  AnimalsHouseUpgradeItemInfo UpgradeInfo;
  std::vector<Ref<IAnimalConfig>> Animals;
};

// A card: the house at that step (in grey until it is done), the family members that step has brought, and whether
// it is done, next or later.
class AnimalsHouseUpgradeItem final : public BaseUiElement<AnimalsHouseUpgradeItemModel> {
public:
  void UpdateUi();

private:
  void OnShow() override;

  Ref<TextTarget> _headerText;
  Ref<Image> _backgroundImage;
  Ref<Image> _statusIconImage;
  std::vector<Ref<Image>> _familyAvatarsImages;
  Ref<Image> _houseImage;
  Ref<Sprite> _lockedSprite;
  Ref<Sprite> _unlockedSprite;
  Ref<Sprite> _backgroundCurrentSprite;
  Ref<Sprite> _backgroundDefaultSprite;

  STORED(AnimalsHouseUpgradeItem, BaseUiElement, _headerText, _backgroundImage, _statusIconImage, _familyAvatarsImages,
         _houseImage, _lockedSprite, _unlockedSprite, _backgroundCurrentSprite, _backgroundDefaultSprite);
};

// The house's popup: a card for each step, the level over the last with a bar, the next step's price and the button
// that buys it; once every step is done, the completed body instead.
class AnimalsHousePopup final : public BaseUiElement<AnimalsHousePopupModel> {
private:
  void OnShow() override;
  void OnHide() override;

  int GetMaxUpgradeLevel() const;
  int GetCurrentUpgradeLevel() const;
  void CreateData();
  void UpdateProgress();
  void OnMessage(const Message::Other::UpdateConsumables& message);
  void OnUpgradeButtonClick();

  Ref<TextTarget> _headerText;
  Ref<SceneObject> _upgradeBody;
  Ref<SceneObject> _upgradeCompleteBody;
  Ref<AnimalsHouseUpgradeItem> _upgradeItemTemplate;
  Ref<UiProgressBar> _upgradeProgressBar;
  Ref<ProgressTextWithAlert> _upgradeProgressText;
  Ref<Button> _upgradeButton;
  Ref<ListTarget> _consumablesListTarget;
  Ref<ConsumableInfoPopupItem> _priceItemTemplate;
  Ref<ListTarget> _itemsContainer;  // The cards.
  Subscriptions _compositeDisposable;

  STORED(AnimalsHousePopup, BaseUiElement, _headerText, _upgradeBody, _upgradeCompleteBody, _upgradeItemTemplate,
         _upgradeProgressBar, _upgradeProgressText, _upgradeButton, _consumablesListTarget, _priceItemTemplate,
         _itemsContainer);
};

}  // namespace Tidewell
