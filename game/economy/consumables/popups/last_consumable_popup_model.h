#pragma once

#include "base/events/bind.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ItemConsumableConfig;

// Asks whether the last of a crop may be used up.
class LastConsumablePopupModel final : public BaseUiElementModel {
public:
  Ref<ItemConsumableConfig> Config;
  int ConsumableCount = 0;
  Action Confirm;
};

}  // namespace Tidewell
