#pragma once

#include "base/events/bind.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The eco park's daily quests. Its button to the eco park does nothing unless the opener says where that leads.
class EcoParkDailyQuestsPopupModel final : public BaseUiElementModel {
public:
  Action ToEcoParkAction;
};

}  // namespace Tidewell
