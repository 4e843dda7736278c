#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// A short film that shows how something is done.
class TutorialMoviePopupModel final : public BaseUiElementModel {
public:
  float ShowButtonDelay = 0;  // In seconds.
};

}  // namespace Tidewell
