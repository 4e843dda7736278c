/*
 * Turns pause events into one shared task source that exists only from a pause to the next return,
 * which completes its waiters; a release cancels them.
 */
#include "game/core/application/application_state_service.h"

#include <utility>

#include "game/core/application/application_utility.h"

namespace Tidewell {

REGISTER_STORED(ApplicationStateService);

Task<> ApplicationStateService::OnRun() {
  _pause = ApplicationUtility::PauseEvent().Subscribe(this, &ApplicationStateService::OnPause);
  return {};
}

void ApplicationStateService::OnRelease() {
  _pause.Reset();
  if (const auto waiters = std::exchange(_completionSource, std::nullopt)) waiters->Cancel();
}

void ApplicationStateService::OnPause(bool isPaused) {
  // A repeated pause keeps the source, and with it those already waiting.
  if (isPaused && !_completionSource) _completionSource.emplace();
  if (isPaused) return;
  // The field is emptied first, so a waiter that runs within Complete already sees the game as
  // active.
  if (const auto waiters = std::exchange(_completionSource, std::nullopt)) waiters->Complete();
}

}  // namespace Tidewell
