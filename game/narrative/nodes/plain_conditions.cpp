#include "game/narrative/nodes/plain_conditions.h"

#include "game/core/configs/base_config.h"
#include "game/narrative/nodes/base_ui_element_condition.h"

namespace Tidewell {

REGISTER_STORED(EmptyCondition);
REGISTER_STORED(SimpleCondition);
REGISTER_STORED(BaseUiElementCondition);

}  // namespace Tidewell
