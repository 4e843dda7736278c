#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// A sign that pulses for as long as it is shown.
struct NoConnectionAlertModel final : BaseUiElementModel {};

}  // namespace Tidewell
