#pragma once

#include "base/events/event.h"

namespace Tidewell {

// The engine's hooks for objects that are no components.
struct ApplicationUtility {
  static Event<>& FrameEvent();
  static Event<>& LateFrameEvent();
  static Event<>& FixedStepEvent();
  static Event<bool>& PauseEvent();
  static Event<bool>& FocusEvent();
  static Event<>& QuitEvent();

  // Drops the subscribers of the frame and the pause, as the first step of a session's release.
  static void Release();
};

}  // namespace Tidewell
