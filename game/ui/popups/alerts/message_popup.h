#pragma once

#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// One message with an OK button.
struct MessagePopupModel final : BaseUiElementModel {
  std::string LocalizationKey;
  std::vector<LocalizationTag> LocalizationTags;
};

}  // namespace Tidewell
