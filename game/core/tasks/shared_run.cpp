/*
 * Hands every caller the same task until Release drops it.
 */
#include "game/core/tasks/shared_run.h"

#include "base/async/task_source.h"

namespace Tidewell {

Task<> SharedRun::Run(const CancellationToken& token) {
  if (_task) return *_task;
  const TaskSource<> outcome;
  // Stored before RunOnce, so that a call to Run from inside the work joins it.
  _task = outcome.GetTask();
  outcome.CancelWith(token);
  const Task<> work = RunOnce();
  work.WhenDone([work, outcome] { work.Failure() ? outcome.Fail(work.Failure()) : outcome.Complete(); });
  return outcome.GetTask();
}

void SharedRun::Release() {
  _task.reset();
  OnRelease();
}

}  // namespace Tidewell
