#pragma once

#include <vector>

#include "base/events/event.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/pointer/pointer_event.h"

namespace Tidewell {

// Turns raw input into the gestures of canvas objects.
struct EventSystem {
  // The first canvas calls it.
  static void Start();

  // What each canvas shows, in drawing order, as one moment's raycasts need it.
  struct ShownCanvas {
    Ref<Canvas> Owner;
    std::vector<Canvas::Shown> Graphics;
  };
  static std::vector<ShownCanvas> ShownCanvases();

  // Topmost first. Several raycasts at one moment can share one look at the canvases.
  static std::vector<RaycastResult> RaycastAll(Vector2 screen);
  static std::vector<RaycastResult> RaycastAll(Vector2 screen, const std::vector<ShownCanvas>& canvases);
  static bool IsPointerOverCanvas(int pointer = 0);

  // While disabled, no gesture begins; one under way still ends.
  static bool IsEnabled();
  static void SetEnabled(bool isEnabled);

  // Every press, before its handlers; also one that hits nothing.
  static Event<PointerEvent>& OnAnyPress();

  // The press under way ends with no click: holding it has done something else, such as showing a tooltip.
  static void CancelClick(int pointer);

  // The rest of a running drag goes to the nearest drag handler on or above `receiver`, which gets OnBeginDrag now.
  // The former one hears no more of it. With no receiver, the drag is dropped.
  static void HandOverDrag(int pointer, const Ref<SceneObject>& receiver);
  // Whether a drag handed to `object` would reach a handler.
  static bool TakesDrags(const Ref<SceneObject>& object);
};

}  // namespace Tidewell
