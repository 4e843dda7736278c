/*
 * Waits out a positive delay, then logs and creates a new session.
 */
#include "game/core/commands/reload_game_command.h"

#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"

namespace Tidewell {

// `self` is taken by value, so the coroutine keeps its own command while suspended.
Task<> ReloadGameCommand::Execute(this ReloadGameCommand self) {
  if (self._delay > TimeSpan::zero()) co_await Delay(self._delay);
  Log::Info("Reload game");
  co_await Session::Create();
}

}  // namespace Tidewell
