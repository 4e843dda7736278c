#pragma once

#include <cstdint>

#include "base/async/task.h"

namespace Tidewell {

// The player's time lapse moves the game's clock: every feature that asks the time service sees it. It lives in the
// state, so it survives restarts.

// Moves the clock on at once; running timers rewind by a positive skip.
class SkipTimeCheatCommand {
public:
  explicit SkipTimeCheatCommand(int32_t seconds) : _duration(seconds) {}

  Task<> Execute(this SkipTimeCheatCommand self);

private:
  int64_t _duration;
};

// Stores the moved lapse without telling the running clock, and restarts after 4 s of game time: also back in time,
// which a running session cannot follow.
class SkipTimeAndReloadCheatCommand {
public:
  explicit SkipTimeAndReloadCheatCommand(int32_t seconds) : _duration(seconds) {}

  Task<> Execute(this SkipTimeAndReloadCheatCommand self);

private:
  int64_t _duration;
};

// Back to the server's time; timers are left as they are.
class ResetSkippedTimeCheatCommand {
public:
  Task<> Execute(this ResetSkippedTimeCheatCommand self);
};

}  // namespace Tidewell
