#pragma once

#include <vector>

#include "base/events/event.h"
#include "base/time/time_span.h"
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

  // While disabled, no gesture begins; one under way still ends.
  static bool IsEnabled();
  static void SetEnabled(bool isEnabled);

  // How long what comes up by itself, unasked, takes no press: its showing, and the moment a player takes to see that
  // something else stands there now.
  static constexpr TimeSpan SETTLING = 1500ms;
  // A press that begins on `object` or on anything below it before `until`, on the real clock, reaches nothing: it was
  // meant for what stood there before, and a press in the very frame in which something comes up is one the player
  // never saw it for. A later hold of the object takes the place of this one; one that has passed lets presses in.
  // A press on one of `letThrough` (objects below `object`) reaches it all the same. A press that began before the
  // hold, on what lay there, and lifts where it pressed still taps that: the player pressed what he saw.
  static void HoldOffPresses(const Ref<SceneObject>& object, TimeSpan until,
                             const std::vector<Ref<SceneObject>>& letThrough = {});
  // Whether a press that began now on `hit`, the topmost object under it, would be held off.
  static bool IsHeldOff(const Ref<SceneObject>& hit);
  // How long what has just come up by itself lets presses through to what stood there: a press in that moment was
  // made before the player could see it (it comes in the frame after, at the earliest), and is meant for what he saw.
  static constexpr TimeSpan REACH = 250ms;
  // Until `until` on the real clock, and then while a finger that went down then is still down (for no longer than
  // SETTLING more), no ray hits `object` or anything below it: a press reaches what lies beneath, and its release
  // lands there too. A later call for the object takes the place of this one.
  static void LetPressesThrough(const Ref<SceneObject>& object, TimeSpan until);
  // Whether rays pass through `object` now.
  static bool LetsPressesThrough(const Ref<SceneObject>& object);

  // Every press, before its handlers; also one that hits nothing or is held off.
  static Event<PointerEvent>& OnAnyPress();

  // The press under way ends with no click: holding it has done something else, such as showing a tooltip.
  static void CancelClick(int pointer);

  // The rest of a running drag goes to the nearest drag handler on or above `receiver`, which gets OnBeginDrag now.
  // The former one hears no more of it. With no receiver, the drag is dropped.
  static void HandOverDrag(int pointer, const Ref<SceneObject>& receiver);
  // Whether a drag handed to `object` would reach a handler.
  static bool TakesDrags(const Ref<SceneObject>& object);
  // The pointer drags something, a tool over the map or a list, and has not yet let go.
  static bool IsDragging(int pointer = 0);
};

}  // namespace Tidewell
