#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// What the game is, with links to its terms and its privacy policy.
struct AboutGamePopupModel final : BaseUiElementModel {};

}  // namespace Tidewell
