#include "game/core/tasks/shared_run.h"

#include "base/async/task_source.h"

namespace Tidewell {

Task<> SharedRun::StartOrJoin(const CancellationToken& token, const std::function<Task<>()>& start) {
  if (_task) return *_task;
  const TaskSource<> outcome;
  _task = outcome.GetTask();
  outcome.CancelWith(token);
  const Task<> work = start();
  work.WhenDone([work, outcome] { work.Failure() ? outcome.Fail(work.Failure()) : outcome.Complete(); });
  return outcome.GetTask();
}

}  // namespace Tidewell
