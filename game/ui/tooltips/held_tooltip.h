#pragma once

#include "game/ui/tooltips/info_tooltip.h"

namespace Tidewell {

// A tooltip beside `target` with the text of a key.
Ref<InfoTooltipModel> InfoTooltipFor(const Ref<SceneObject>& target, std::string key);

// Shows the tooltip whenever the player holds a finger on `part` for a moment (that press is then no click), until
// the subscription is dropped.
Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part);

// Shows the tooltip from a press on `part` to its release, lingering after a short tap, until the subscription is
// dropped. For popups, where a tap has nothing else to do.
Subscription ShowWhilePressed(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part);

}  // namespace Tidewell
