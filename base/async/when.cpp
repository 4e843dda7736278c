#include "base/async/when.h"

#include "base/async/task_source.h"

namespace Tidewell {
namespace {

// Ends with its members, so it is not one of the pending waits itself.
template <class T>
std::shared_ptr<Detail::StateFor<T>> NewCombination() {
  return std::static_pointer_cast<Detail::StateFor<T>>(Detail::NewState<T>());
}

}  // namespace

Task<> WhenAll(std::vector<Task<>> tasks) {
  if (tasks.empty()) return Task<>::Completed();
  const auto all = NewCombination<void>();
  const auto remaining = std::make_shared<size_t>(tasks.size());
  for (const Task<>& task : tasks) {
    task.WhenDone([all, remaining, task] {
      if (--*remaining == 0 || task.Failure()) all->TryFail(task.Failure());
    });
  }
  return Task<>(all);
}

Task<size_t> WhenAny(std::vector<Task<>> tasks) {
  const auto any = NewCombination<size_t>();
  if (tasks.empty()) any->TryFail(std::make_exception_ptr(Error("WhenAny needs at least one task.")));
  for (size_t index = 0; index < tasks.size(); ++index) {
    tasks[index].WhenDone([any, index, task = tasks[index]] {
      if (any->IsDone()) return;
      any->Result = index;
      any->TryFail(task.Failure());
    });
  }
  return Task<size_t>(any);
}

Task<bool> WasCancelled(Task<> task) {
  try {
    co_await task;
    co_return false;
  } catch (const CancelledError&) {
    co_return true;
  }
}

}  // namespace Tidewell
