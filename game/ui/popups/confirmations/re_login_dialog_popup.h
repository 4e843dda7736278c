#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Asks the player to log in again. Closing it without OK calls nothing.
struct ReLoginDialogPopupModel final : BaseUiElementModel {
  std::string MessageTextKey;
  Action OnOk;
  std::string OkButtonTextKey;
  Action OnHide;  // However it closes.
};

}  // namespace Tidewell
