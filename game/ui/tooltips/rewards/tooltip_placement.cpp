/*
 * Computes a position beside the target from the tooltip's current rectangle, and moves the
 * tooltip there if one is found.
 */
#include "game/ui/tooltips/rewards/tooltip_placement.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

void PlaceBeside(SceneObject& tooltip, const Ref<RectTransform>& target, float offset, BoundSnapType side) {
  if (!Alive(target)) return;
  // Lays out pending changes now; otherwise the rectangle could still have its size from before
  // the texts were set.
  Canvas::ForceUpdateCanvases();
  const TooltipParams parameters{tooltip.GetRect(), target, Canvas::Of(tooltip)->WorldCamera(), offset, side};
  if (const auto position = TooltipUtility::TryGetAlignedWorldPosition(parameters)) tooltip.SetPosition(*position);
}

}  // namespace Tidewell
