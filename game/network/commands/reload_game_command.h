#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"

namespace Tidewell {

// Starts the game over: on Android by restarting the application, elsewhere by building a new session in place.
class ReloadGameCommand {
public:
  explicit ReloadGameCommand(TimeSpan delay = {}) : _delay(delay) {}

  Task<> Execute(this ReloadGameCommand self);

private:
  TimeSpan _delay;
};

// Drops the unsent changes of the state, lets the other senders finish, and then starts a reload.
class SafelyReloadGameCommand {
public:
  Task<> Execute(this SafelyReloadGameCommand self);
};

}  // namespace Tidewell
