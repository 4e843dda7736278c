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

namespace {

// What the members of one WhenAll share. Each member's callback holds it by a plain pointer and its member's place, so
// that the callback fits in its own room and takes no memory of its own: a start waits for thousands at once. It goes
// with the last callback, as each member ends once.
struct Joint {
  std::shared_ptr<Detail::TaskState> All;
  std::vector<Task<>> Tasks;
  size_t Running;
  size_t Callbacks;
};

}  // namespace

Task<> WhenAll(std::vector<Task<>> tasks) {
  if (tasks.empty()) return Task<>::Completed();
  const auto all = NewCombination<void>();
  auto* const joint = new Joint{all, tasks, tasks.size(), tasks.size()};
  for (size_t index = 0; index < tasks.size(); ++index) {
    tasks[index].WhenDone([joint, index] {
      const std::exception_ptr failure = joint->Tasks[index].Failure();
      if (--joint->Running == 0 || failure) joint->All->TryFail(failure);
      if (--joint->Callbacks == 0) delete joint;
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
