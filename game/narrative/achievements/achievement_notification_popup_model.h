#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Tells the player that a step of an achievement is done.
class AchievementNotificationPopupModel final : public BaseUiElementModel {
public:
  std::string DescriptionKey;
};

}  // namespace Tidewell
