#pragma once

#include "game/ui/tooltips/info_tooltip.h"

namespace Tidewell {

// A tooltip beside `target` with the text of a key.
Ref<InfoTooltipModel> InfoTooltipFor(const Ref<SceneObject>& target, std::string key);

// Shows the tooltip whenever the player holds a finger on `part`, until the subscription is dropped.
Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part);

}  // namespace Tidewell
