#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/time/time_span.h"

namespace Tidewell {

constexpr TimeSpan LongestExitDelay = 3s;

// For a handler of the quit hook: frames go on until the work has ended, or LongestExitDelay has passed.
void DelayExitFor(Task<> work);

// For hosts: raises the quit hook, then calls `runFrame` for as long as the exit is delayed.
void RunExit(const std::function<void()>& runFrame);

}  // namespace Tidewell
