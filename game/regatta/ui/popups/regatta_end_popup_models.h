#pragma once

#include "base/events/bind.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The clan's move between leagues after a regatta; the close action runs as the popup goes.
class RegattaChangeLeagueModel final : public BaseUiElementModel {
public:
  int32_t OldLeague = 0;
  int32_t NewLeague = 0;
  Action CloseAction;
};

}  // namespace Tidewell
