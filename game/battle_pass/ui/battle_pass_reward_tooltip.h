#pragma once

#include <string>

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Camera;
class RectTransform;
class TextTarget;

class BattlePassRewardTooltipModel final : public BaseUiElementModel {
public:
  Ref<RectTransform> TargetRectTransform;
  std::string Title;  // Keys of the reward's name and description.
  std::string Description;
};

// What a reward tile of a popup is, beside the tile.
class BattlePassRewardTooltip final : public BaseUiElement<BattlePassRewardTooltipModel> {
public:
  void UpdateWorldPosition();

private:
  Task<> OnCreateElement() override;

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;
  float _offset = 0;
  Ref<Camera> _camera;
  Ref<RectTransform> _targetRectTransform;

  STORED(BattlePassRewardTooltip, BaseUiElement, _titleText, _descriptionText, _offset);
};

}  // namespace Tidewell
