/*
 * Adds each drag event's movement in world units to the object's position, so it keeps its
 * distance from the finger instead of jumping to it.
 */
#include "engine/scene/scene_object.h"
#include "game/location/input/pointer/pointer_components.h"

namespace Tidewell {

// Follows the finger that drags it.
class SimpleDraggableGuiElement final : public Component, public IDragHandler {
  void OnDrag(const PointerEvent& event) override {
    Owner()->SetPosition(Owner()->Position() + GetDeltaWorldPosition(event));
  }

  STORED(SimpleDraggableGuiElement, Component);
};

REGISTER_STORED(SimpleDraggableGuiElement);

}  // namespace Tidewell
