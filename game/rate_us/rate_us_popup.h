#pragma once

#include "game/rate_us/rate_us_close_reason.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Asks for a rating, and offers to report a problem instead.
struct RateUsPopupModel final : BaseUiElementModel {
  Action OnRateUs;
  Action OnSupport;
  std::function<void(RateUsCloseReason)> OnClose;
};

}  // namespace Tidewell
