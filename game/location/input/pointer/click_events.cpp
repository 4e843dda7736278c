/*
 * Turns a click on an interface element into a pointer event at the centre of the element's world
 * rectangle.
 */
#include "game/location/input/pointer/click_events.h"

#include "game/core/scene/rect_transforms.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

PointerEvent ToEventData(const UiClickTarget& target) {
  PointerEvent event;
  // Disposing a target nulls its Element, so the event then keeps its default position.
  if (Alive(target.Element)) event.Position = GetWorldRect(target.Element->ScreenRect()).Center();
  return event;
}

}  // namespace Tidewell
