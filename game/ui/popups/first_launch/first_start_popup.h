#pragma once

#include "base/stored/asset_reference.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The start screen, which only its play button closes.
struct FirstStartPopupModel final : BaseUiElementModel {
  Action Play;
  Event<bool> ShowLoading;
  AssetReference BackgroundReference;
};

}  // namespace Tidewell
