/*
 * Carries the looks on offer, the worn one's uid and the confirm handler into the popup.
 */
#pragma once

#include "game/economy/skins/skin_utility.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

struct ChangeSkinPopupModel final : BaseUiElementModel {
  std::vector<SkinLook> Skins;
  std::string CurrentSkinUid;
  std::function<void(std::string)> OnConfirm;
};

}  // namespace Tidewell
