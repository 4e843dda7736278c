#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task_memory.h"

namespace Tidewell::Detail {

// The outcome of a task and who waits for it, without the type of its result.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
  virtual ~TaskState();

  bool IsDone() const { return _isDone; }
  const std::exception_ptr& Failure() const { return _failure; }
  void ThrowUnlessSucceeded() const;

  void AddWaiter(std::coroutine_handle<> coroutine);
  void WhenDone(std::function<void()> callback);
  void ReportFailureWhenDone();

  void SetFailure(std::exception_ptr failure) { _failure = std::move(failure); }

  // Ends the task and resumes its waiters. The caller holds the state.
  void Finish();

  // The same, but the last waiter is returned instead of resumed, so that a chain of tasks ends in constant stack.
  std::coroutine_handle<> FinishAndTransfer();

  bool TryFail(std::exception_ptr failure);
  bool TryCancel();

  // Marks a task that is completed by hand, which CancelPendingWaits has to find.
  void MarkAsSource() { _isSource = true; }

  // Ends as `inner` does, or as cancelled when the token is first.
  void Follow(const std::shared_ptr<TaskState>& inner, const CancellationToken& token);

  // Keeps a subscription until the task ends.
  void Keep(Subscription subscription);

private:
  struct Waiter {
    std::coroutine_handle<> Coroutine;
    std::function<void()> Callback;
  };

  virtual void CopyResultFrom(const TaskState&) {}
  void Add(Waiter waiter);

  void Resume(const Waiter& waiter);

  // Nearly every task has one waiter at most, which is kept in place; only the further ones need a list.
  Waiter _firstWaiter;
  std::vector<Waiter> _moreWaiters;
  std::exception_ptr _failure;
  Subscriptions _kept;
  uint64_t _pendingId = 0;
  bool _isDone = false;
  bool _isSource = false;
};

template <class T>
class ResultState final : public TaskState {
public:
  std::optional<T> Result;

private:
  void CopyResultFrom(const TaskState& other) override { Result = static_cast<const ResultState&>(other).Result; }
};

template <class T>
using StateFor = std::conditional_t<std::is_void_v<T>, TaskState, ResultState<T>>;

// A state and its count of owners share one block of the tasks' memory.
template <class T>
std::shared_ptr<TaskState> NewState() {
  return std::allocate_shared<StateFor<T>>(TaskAllocator<StateFor<T>>());
}

}  // namespace Tidewell::Detail
