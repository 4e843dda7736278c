/*
 * Declares the crop bubble of a field and the model that feeds it. The model is made of callbacks:
 * the bubble asks for crops and the saved position when it shows, gives the position back when it
 * hides, and reports the planted crop by its contract's uid.
 */
#pragma once

#include <optional>

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ContractConfig;
class FieldCollectBubbleSlot;
class HorizontalLayoutGroup;
class ItemConsumableConfig;
class ListTarget;
class TextTarget;
class Timer;

struct CropChoice {
  Ref<ItemConsumableConfig> Crop() const;  // Null when the contract names none.

  Ref<ContractConfig> Config;
  int Count = 0;  // In stock.
  // When false, the slot is grey and a tap shows the level lock's text instead of planting.
  bool Available = true;
};

struct FieldBubbleModel final : BaseUiElementModel {
  std::function<std::vector<CropChoice>()> GetContracts;
  std::function<std::optional<float>()> GetItemsListPosition;  // Empty when none is saved.
  std::function<void(float)> UpdateItemsListPosition;
  std::function<void(std::string)> CropPlanted;  // With the contract's uid.
  // May be null; the header with the time left is then not switched on.
  Ref<Timer> LifetimeTimer;
};

// The row of crops over an empty field.
class FieldBubble final : public BaseUiElement<FieldBubbleModel> {
  void OnShow() override;
  void OnHide() override;
  void FillSlots(const std::vector<CropChoice>& crops);
  void FitToSlots();
  void ShowLifeTime();
  void OnSlotTapped(const CropChoice& crop, const Ref<FieldCollectBubbleSlot>& slot);

  Ref<FieldCollectBubbleSlot> _fieldCollectBubbleSlotTemplate;
  Ref<ListTarget> _fieldBubbleSlots;
  Ref<HorizontalLayoutGroup> _layoutGroup;
  Ref<RectTransform> _bubbleRect;
  // Sets the greatest width of the bubble and the number of crops above which the position is
  // restored.
  int _slotsInPage = 4;
  Ref<RectTransform> _itemsHolder;
  Ref<RectTransform> _lifeTimeHeader;
  Ref<TextTarget> _lifeTimeText;

  STORED(FieldBubble, BaseUiElement, _fieldCollectBubbleSlotTemplate, _fieldBubbleSlots, _layoutGroup, _bubbleRect,
         _slotsInPage, _itemsHolder, _lifeTimeHeader, _lifeTimeText);
};

}  // namespace Tidewell
