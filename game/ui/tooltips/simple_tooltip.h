#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class RectTransform;

// A title and a description beside a rectangle. A key goes before the text of the same name.
struct SimpleTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::string Title;
  std::string TitleKey;
  std::string Description;
  std::string DescriptionKey;
};

}  // namespace Tidewell
