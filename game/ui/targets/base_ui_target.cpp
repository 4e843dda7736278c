/*
 * Stores the element weakly, so that a target does not keep its element alive.
 */
#include "game/ui/targets/base_ui_target.h"

#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

void BaseUiTarget::SetElement(const Ref<IUiElement>& element) { _element = element; }

REGISTER_STORED(BaseUiTarget);

}  // namespace Tidewell
