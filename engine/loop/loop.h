#pragma once

#include "base/events/event.h"

namespace Tidewell {

// The steps of a frame, in their order.
enum class Stage {
  Input,       // Pointers and keys; finished web requests and worker jobs.
  FixedFrame,  // Once for every fixed time step that has passed, so maybe not at all.
  Frame,       // Waits that are due, then start hooks and the game's per-frame work.
  Animation,   // Tweens, skeletons, animators, particles.
  LateFrame,
  Layout,      // Canvas layout, and what the cameras see.
  EndOfFrame,  // Destroyed objects go after it.
};

// The hooks of the main loop. A handler's failure is reported, and the frame goes on.
class Loop {
public:
  static Event<>& On(Stage stage);
  static Event<bool>& OnPause();
  static Event<bool>& OnFocus();
  static Event<>& OnQuit();
};

}  // namespace Tidewell
