#pragma once

#include "game/profile/player/consumable_count.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Image;
class IUiElementPresenter;
class TextTarget;

struct StorageItemModel final : BaseUiElementModel {
  StorageItemModel(ConsumableCount consumable, bool canSale) : Consumable(std::move(consumable)), CanSale(canSale) {}

  ConsumableCount Consumable;
  bool CanSale = false;  // A tap offers the goods to the market instead of telling where they come from.
};

// A cell of the storage popup; a tap tells where its goods come from, or sells them.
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
