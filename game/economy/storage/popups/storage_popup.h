#pragma once

#include "game/economy/storage/storage_kind.h"
#include "game/profile/player/consumable_count.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ChangeSkinButton;
class Image;
class ItemConsumableConfig;
class ListTarget;
class ProgressTextWithAlert;
class ScrollTarget;
class StorageUpgradesConfig;
class TemporaryBoosterBadge;
class TextTarget;
class UiProgressBar;

struct StoragePopupModel final : BaseUiElementModel {
  std::string LocationItemUid;  // Of the building, when it was opened from there.
  Tidewell::StorageKind StorageKind;
  Ref<Tidewell::StorageUpgradesConfig> StorageUpgradesConfig;  // Without it there is no fill level, and no upgrade.
};

// What one storage holds, the most first, and how full it is.
class StoragePopup final : public BaseUiElement<StoragePopupModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnVisible() override;
  Task<> UpdateBooster();
  Task<> UpdateIcon();

  Task<> UpdateStoragePopup();
  void UpdateStorageItems(ConsumableCounts stored);
  Task<> UpdateUpgradeInfo(ConsumableCounts stored);
  Task<> OnUpgradeButtonClick();
  void OnLensClick(const Ref<ItemConsumableConfig>& config);

  Ref<ListTarget> _storageItemsTarget;
  Ref<SceneObject> _emptyHintObject;
  // Says, once the storage is full, that only the player's own harvests and products wait for room: rewards and gifts
  // still come in, past the room, so a count above it is no fault.
  Ref<SceneObject> _fullNoteObject;
  Ref<SceneObject> _storageItemTemplate;
  Ref<Button> _upgradeButton;
  Ref<ProgressTextWithAlert> _progressText;
  Ref<TextTarget> _titleText;
  Ref<UiProgressBar> _fillStoreBar;
  Ref<ScrollTarget> _scrollTarget;
  Ref<TemporaryBoosterBadge> _boosterBadge;
  Ref<ChangeSkinButton> _skinsButton;
  Ref<Image> _storageIcon;
  bool _canSaleItems = false;  // Its goods can be sold to the market.

  STORED(StoragePopup, BaseUiElement, _storageItemsTarget, _emptyHintObject, _fullNoteObject, _storageItemTemplate,
         _upgradeButton, _progressText, _titleText, _fillStoreBar, _scrollTarget, _skinsButton, _boosterBadge,
         _storageIcon, _canSaleItems);
};

}  // namespace Tidewell
