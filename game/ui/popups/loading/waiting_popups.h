#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Shown while a list loads.
struct LoadingPopupModel final : BaseUiElementModel {};

// Shown while a purchase is under way.
struct EmptyPopupModel final : BaseUiElementModel {
  EmptyPopupModel() { WaitsForAnAnswer = true; }
};

// Takes every touch until it is hidden.
struct LockScreenModel final : BaseUiElementModel {};

// Waits for one tap anywhere.
struct InvisiblePopupModel final : BaseUiElementModel {
  Action OnClicked;
};

}  // namespace Tidewell
