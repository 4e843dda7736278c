#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "engine/loop/loop.h"

// Waits on the main loop. Each ends as cancelled inside the cancellation of its token; give it a component's
// `Lifetime()` to end it with the component. None ends inside the call that starts it, and a delay costs nothing
// while it waits.
namespace Tidewell {

// Until the Frame stage of a later frame.
Task<> NextFrame(const CancellationToken& token = {});
Task<> DelayFrames(int count, const CancellationToken& token = {});

// Until the stage next begins, which may be in this frame.
Task<> WaitForStage(Stage stage, const CancellationToken& token = {});

Task<> Delay(TimeSpan gameTime, const CancellationToken& token = {});
Task<> DelayRealTime(TimeSpan realTime, const CancellationToken& token = {});

// The condition is first tested at the next Frame stage, then once in every frame.
Task<> WaitUntil(std::function<bool()> condition, const CancellationToken& token = {});

}  // namespace Tidewell
