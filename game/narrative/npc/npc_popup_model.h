#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Sprite;

// A character who says one thing.
class NpcPopupModel final : public BaseUiElementModel {
public:
  Ref<Sprite> NpcIcon;
  Ref<Sprite> DescriptionIcon;
  std::string NpcNameKey;
  std::string DescriptionKey;
  bool DisableSkipButton = false;
};

}  // namespace Tidewell
