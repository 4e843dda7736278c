#pragma once

#include "game/economy/skins/selectable_skins_module.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

struct SelectSkinnableItemPopupModel final : BaseUiElementModel {
  std::vector<SelectableSkin> Skins;          // One for each item.
  std::function<void(std::string)> OnSelect;  // With the item's uid; the popup stays open.
};

}  // namespace Tidewell
