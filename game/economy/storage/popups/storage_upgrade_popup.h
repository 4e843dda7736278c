#pragma once

#include "base/async/busy_flag.h"
#include "base/math/color.h"
#include "game/economy/consumables/consumable_change_reason.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/storage/storage_kind.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class ListTarget;
class StorageUpgradeInfo;
class StorageUpgradesConfig;
class TextTarget;
class UiProgressBar;

struct StorageUpgradePopupModel final : BaseUiElementModel {
  int AddedCapacity() const;

  Tidewell::StorageKind StorageKind;
  Ref<StorageUpgradeInfo> CurrentUpgradeStorageInfo;
  Ref<StorageUpgradeInfo> NextUpgradeStorageInfo;
  int CurrentCapacity = 0;
  int ConsumableStoreCount = 0;
  std::string TitleKey;
  std::function<void(int capacity, int level)> UpgradeStorage;  // Once the price has been paid.
  std::function<void(Ref<ItemConsumableConfig>)> LensClicked;   // Without it the cells show no lens.
};

// The storage's next step, which at its last level is the last step again. Paying for it raises the storage and then
// calls `onUpgraded`, whatever has become of the element that made the offer.
Task<Ref<StorageUpgradePopupModel>> CreateStorageUpgradeOffer(StorageKind kind, Ref<StorageUpgradesConfig> upgrades,
                                                              std::string titleKey, std::function<Task<>()> onUpgraded);

// Offers one step of a storage for its materials. What is missing can be bought for diamonds, all at once or by the
// cell.
class StorageUpgradePopup final : public BaseUiElement<StorageUpgradePopupModel> {
  void OnShow() override;
  Task<> OnCreateElement() override;

  void UpdateTexts() const;
  void UpdateCapacityBar() const;
  void UpdateStorageUpgradeItems();
  void UpdateDiamondPrice() const;

  // Presses count only while nothing else is being paid for.
  Task<> RunAlone(std::function<Task<>()> payment);
  Task<> UpgradeStorage(ConsumableChangeReason reason);
  Task<> BuyLackingConsumables();
  Task<> OnBuyItemButtonClick(ConsumableInfo entry, Action onSuccess);
  void OnAboutButtonClick() const;
  void OnLensClick(const Ref<ItemConsumableConfig>& config);

  Ref<SceneObject> _storageUpgradeItemTemplate;
  Ref<ListTarget> _storageUpgradeItemsTarget;
  Ref<TextTarget> _headerText;
  Ref<TextTarget> _titleText;
  Ref<TextTarget> _capacityFillnessText;
  Ref<TextTarget> _diamondPriceText;
  Ref<UiProgressBar> _capacityFillnessBar;
  Ref<ConfirmButton> _confirmButton;
  Ref<Button> _upgradeButton;
  Ref<Button> _backButton;
  Ref<Button> _aboutButton;
  Color _alertColor;
  Color _defaultColor;

  std::vector<ConsumableInfo> _price;
  std::string _storageName;
  BusyFlag _paying;
  bool _isUpgraded = false;

  STORED(StorageUpgradePopup, BaseUiElement, _storageUpgradeItemTemplate, _storageUpgradeItemsTarget, _headerText,
         _titleText, _capacityFillnessText, _diamondPriceText, _capacityFillnessBar, _confirmButton, _upgradeButton,
         _backButton, _aboutButton, _alertColor, _defaultColor);
};

}  // namespace Tidewell
