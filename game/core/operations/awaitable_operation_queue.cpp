/*
 * Runs queued coroutines one at a time. Enqueue appends an entry and, on an idle queue, starts
 * RunWaiting, which awaits the front entry and has Finish remove it, complete its caller's task
 * and call OnCompleted. While _currentOperation is set the queue counts as busy, so work added
 * meanwhile only waits.
 */
#include "game/core/operations/awaitable_operation_queue.h"

#include "base/text/format.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

std::string InnerMessageOf(const std::exception& error) {
  const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
  return nested ? MessageOf(nested->nested_ptr()) : "";
}

}  // namespace

Task<> AwaitableOperationQueue::Enqueue(Entry entry) {
  if (!entry.Start || _isDisposed) return {};
  const Task<> done = entry.Completion.GetTask();
  _operations.push_back(std::make_shared<Entry>(std::move(entry)));
  if (CanStart()) RunWaiting().Forget();
  return done;
}

std::optional<Task<>> AwaitableOperationQueue::ExecuteNext() {
  if (_mode != Mode::Manual || !CanStart()) return std::nullopt;
  return RunWaiting();
}

void AwaitableOperationQueue::ClearQueue() {
  const auto running = _currentOperation;
  // The list is emptied before any task completes, so a caller that reacts by enqueuing again adds
  // to the new list and does not disturb this loop.
  for (const auto& entry : std::exchange(_operations, {}))
    if (entry != running) entry->Completion.Complete();
}

void AwaitableOperationQueue::Dispose() {
  if (std::exchange(_isDisposed, true)) return;
  const Ref<Object> keepAlive = this;
  const auto running = std::exchange(_currentOperation, nullptr);
  _cancellation.Cancel();
  if (running) running->Completion.Complete();
  ClearQueue();
}

Task<> AwaitableOperationQueue::RunWaiting() {
  do {
    const auto entry = _currentOperation = _operations.front();
    try {
      co_await entry->Start().WithToken(Token());
    } catch (const CancelledError&) {
    } catch (const std::exception& error) {
      Log::Error(Format("Awaitable operation queue exception: {} Inner exception: {}. Stack: ", error.what(),
                        InnerMessageOf(error)));
    }
    // After Dispose the entry's task has already been completed, and OnCompleted is not called for
    // it.
    if (!_isDisposed) Finish(entry);
  } while (_mode == Mode::Automatic && CanStart());
}

void AwaitableOperationQueue::Finish(const std::shared_ptr<Entry>& entry) {
  // Erased by value, not as the front: after ClearQueue the running entry is no longer listed, and
  // the first in line may be a newer one that has yet to run.
  std::erase(_operations, entry);
  entry->Completion.Complete();
  _currentOperation = nullptr;
  OnCompleted(entry->Data);
}

}  // namespace Tidewell
