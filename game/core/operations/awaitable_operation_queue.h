#pragma once

#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task_source.h"
#include "base/events/event.h"

namespace Tidewell {

// Runs the operations of one owner one after another. Make it with New. A caller's task succeeds when its operation
// has ended in any way, or was dropped; failures are logged.
class AwaitableOperationQueue : public virtual Object {
public:
  using Operation = std::function<Task<>()>;

  // In manual mode, the end of an operation does not start the next: ExecuteNext or Execute does.
  enum class Mode { Automatic, Manual };

  explicit AwaitableOperationQueue(Mode mode = Mode::Automatic, CancellationSource cancellation = {})
      : _mode(mode), _cancellation(std::move(cancellation)) {}

  // On an idle queue the operation starts inside the call.
  Task<> Execute(Operation operation, TaskSource<> completion = {}) {
    return Enqueue({std::move(operation), {}, std::move(completion)});
  }

  // The run that it has started, if any.
  std::optional<Task<>> ExecuteNext();

  // Drops the operations that wait. One that is running goes on, and is still waited for by whatever comes next.
  void ClearQueue();
  virtual void Dispose();

  bool Any() const { return !_operations.empty(); }
  const CancellationToken& Token() const { return _cancellation.Token(); }

protected:
  struct Entry {
    Operation Start;
    std::any Data;
    TaskSource<> Completion;
  };

  Task<> Enqueue(Entry entry);
  const std::vector<std::shared_ptr<Entry>>& Entries() const { return _operations; }
  const Entry* CurrentEntry() const { return _currentOperation.get(); }
  virtual void OnCompleted(const std::any&) {}

private:
  bool CanStart() const { return !_isDisposed && !_currentOperation && Any(); }
  Task<> RunWaiting();
  void Finish(const std::shared_ptr<Entry>& entry);

  Mode _mode;
  CancellationSource _cancellation;
  std::vector<std::shared_ptr<Entry>> _operations;  // The running one stays first until it has ended.
  std::shared_ptr<Entry> _currentOperation;
  bool _isDisposed = false;
};

// A queue whose entries carry data that its owner can search.
template <class T>
class AwaitableDataQueue final : public AwaitableOperationQueue {
public:
  using AwaitableOperationQueue::AwaitableOperationQueue;

  Task<> Execute(Operation operation, T data = {}, TaskSource<> completion = {}) {
    return Enqueue({std::move(operation), std::move(data), std::move(completion)});
  }

  // The default result when the function fails or never runs.
  template <class Result>
  Task<Result> ExecuteForResult(std::function<Task<Result>(T)> function, T data) {
    const auto result = std::make_shared<Result>();
    co_await Execute([=](this auto) -> Task<> { *result = co_await function(data); }, data);
    co_return *result;
  }

  void Dispose() override {
    OnCompletedEvent.Clear();
    AwaitableOperationQueue::Dispose();
  }

  std::vector<T> Operations() const {
    std::vector<T> all;
    for (const auto& entry : Entries()) {
      const T& data = std::any_cast<const T&>(entry->Data);
      if constexpr (requires { data.Shared(); })
        if (!data) continue;
      all.push_back(data);
    }
    return all;
  }

  T CurrentOperation() const { return CurrentEntry() ? std::any_cast<T>(CurrentEntry()->Data) : T{}; }

  std::optional<T> TryFind(const std::function<bool(const T&)>& test) const {
    for (const T& data : Operations())
      if (test(data)) return data;
    return std::nullopt;
  }

  Event<T> OnCompletedEvent;

private:
  void OnCompleted(const std::any& data) override { OnCompletedEvent.InvokeReporting(std::any_cast<const T&>(data)); }
};

}  // namespace Tidewell
