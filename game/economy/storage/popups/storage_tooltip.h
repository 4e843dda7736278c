#pragma once

#include "game/narrative/nodes/base_condition.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/tooltips/tooltip_model.h"

namespace Tidewell {

class Button;
class GrayscaleEffect;
class TextTarget;

struct StorageTooltipModel final : BaseUiElementModel, IUIInteractionTypeHolder {
  Ref<RectTransform> TargetRectTransform;
  std::string Title;        // A key.
  std::string Description;  // A key.
  std::string Uid;
};

// Names the goods of a storage's cell and tells how they are earned. Conditions decide about its sell button.
class StorageTooltip final : public BaseUiElement<StorageTooltipModel> {
  void OnShow() override;
  Task<> UpdateSellButton();

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;
  Ref<Button> _sellButton;
  Ref<TextTarget> _debugUidText;
  float _offset = 0;
  Ref<GrayscaleEffect> _effect;
  Conditions _visibilityConditions;
  Conditions _activeConditions;

  STORED(StorageTooltip, BaseUiElement, _titleText, _descriptionText, _sellButton, _debugUidText, _offset, _effect,
         _visibilityConditions, _activeConditions);
};

}  // namespace Tidewell
