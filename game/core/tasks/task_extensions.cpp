/*
 * Follows tasks on behalf of callers that do not handle exceptions: Await detaches a watcher, and
 * SafeAwait turns the outcome into a bool.
 */
#include "game/core/tasks/task_extensions.h"

#include "game/core/log/log.h"
#include "game/core/session/session.h"

namespace Tidewell {
namespace {

Task<> Watch(Task<> task, std::function<void()> onResult, ErrorCallback onException) {
  try {
    co_await task;
    if (onResult) onResult();
  } catch (...) {
    if (!onException) throw;
    onException(std::current_exception());
  }
}

}  // namespace

void Await(Task<> task, std::function<void()> onResult, ErrorCallback onException) {
  Watch(std::move(task), std::move(onResult), std::move(onException)).Forget();
}

Task<bool> SafeAwait(Task<> task, CancellationToken token, LogFailure log) {
  try {
    // A token that can be cancelled replaces the session's and is not linked with it, so such a
    // wait may outlast the session.
    co_await task.WithToken(token.CanBeCancelled() ? token : Session::Token());
    co_return true;
  } catch (const CancelledError&) {
  } catch (const std::exception& error) {
    if (log == LogFailure::Yes) Log::Exception(error);
  }
  co_return false;
}

}  // namespace Tidewell
