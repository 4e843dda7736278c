/*
 * Works out whether a control may be used, and alters the paint that its graphics hand to Shade.
 */
#include "engine/canvas/controls/selectable.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Selectable);

bool Selectable::IsInteractable() const {
  // A disabled group has no say, and without groups the own switch decides.
  return _interactable && std::ranges::all_of(Owner()->GetComponentsInParent<CanvasGroup>(), [](const auto& group) {
           return !group->IsEnabled() || group->IsInteractable();
         });
}

void Selectable::Shade(Paint& paint) const {
  if (!_showsState) return;
  if (_isPressed) paint.Tint = paint.Tint * Color{0.85f, 0.85f, 0.85f, 1};
  // Only the own switch greys; a group that blocks the control does not.
  if (!_interactable) paint.Grey = 1;
}

}  // namespace Tidewell
