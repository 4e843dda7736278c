#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class RectTransform;
class RegattaTask;
class Sprite;

// The tooltip of a regatta task: what it asks for, how far it has come, and the way to the item that serves it.
struct RegattaTaskTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  Ref<Sprite> Background;
  Ref<Sprite> TaskIcon;
  Ref<RegattaTask> Task;
};

}  // namespace Tidewell
