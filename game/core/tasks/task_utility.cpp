/*
 * Repeats an attempt, with pauses in real time, until one succeeds, a cancellation comes or the
 * tries run out.
 */
#include "game/core/tasks/task_utility.h"

#include "base/async/when.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"

namespace Tidewell {

Task<bool> TaskUtility::CancellationDelay(TimeSpan duration, CancellationToken token) {
  co_return !co_await WasCancelled(
      DelayRealTime(duration, CancellationSource::Linked(Session::Token(), token).Token()));
}

Task<bool> TaskUtility::Retry(std::function<Task<>()> attempt, int retries, TimeSpan pause, CancellationToken token,
                              LogFailure log) {
  // Counts down before testing: `retries` = 3 gives attempts at 2 and 1, then stops at 0. The last
  // failure is followed by a pause too.
  while (--retries > 0) {
    try {
      co_return !co_await WasCancelled(attempt());
    } catch (const CancelledError&) {
      break;
    } catch (const std::exception& error) {
      if (log == LogFailure::Yes) Log::Error(Format("Execute exception: {}\n", error.what()));
    }
    if (!co_await CancellationDelay(pause, token)) break;
  }
  co_return false;
}

}  // namespace Tidewell
