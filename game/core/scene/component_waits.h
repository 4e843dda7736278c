#pragma once

#include "base/async/task.h"
#include "base/events/bind.h"

namespace Tidewell {

class Component;

// Each calls back later, unless the component's object is switched off or destroyed first, or the returned source is
// cancelled. With no frames to wait for, the callback runs inside the call, whether the object is on or not.
CancellationSource WaitForFrames(const Ref<Component>& component, int frames, Action onComplete);
CancellationSource WaitForSeconds(const Ref<Component>& component, float seconds, Action onComplete);

// Bound to nothing but its token.
Task<> WaitForSecondsAsync(float seconds, Action onComplete, CancellationToken token = {});

}  // namespace Tidewell
