#pragma once

#include "base/object/ref.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

class RectTransform;
class SceneObject;

// Moves a tooltip, at the size that its contents give it, beside its target. With no target or no room, it stays.
void PlaceBeside(SceneObject& tooltip, const Ref<RectTransform>& target, float offset, BoundSnapType side = BoundSnapType::Auto);

}  // namespace Tidewell
