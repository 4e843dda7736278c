#pragma once

#include "game/profile/player/consumable_count.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Image;
class IUiElementPresenter;
class TextTarget;

struct StorageItemModel final : BaseUiElementModel {
  explicit StorageItemModel(ConsumableCount consumable) : Consumable(std::move(consumable)) {}

  ConsumableCount Consumable;
};

// A cell of the storage popup; a tap tells where its goods come from.
class StorageItem final : public BaseUiElement<StorageItemModel> {
  void OnShow() override;
  void OnHide() override;
  Task<> ShowConsumable();

  Ref<Image> _iconImage;
  Ref<TextTarget> _countText;
  Subscription _tooltip;
  CancellationSource _loading;

  STORED(StorageItem, BaseUiElement, _iconImage, _countText);
};

}  // namespace Tidewell
