#pragma once

#include <functional>
#include <optional>

#include "base/async/task.h"

namespace Tidewell {

using ErrorCallback = std::function<void(std::exception_ptr)>;

enum class LogFailure { No, Yes };

// Watches a task without waiting for it. `onException` also gets a cancellation, and whatever `onResult` throws;
// without it a failure is reported as unobserved.
void Await(Task<> task, std::function<void()> onResult, ErrorCallback onException = nullptr);

template <class T>
  requires(!std::is_void_v<T>)
void Await(Task<T> task, std::type_identity_t<std::function<void(T)>> onResult, ErrorCallback onException = nullptr) {
  const auto deliver = [task, onResult] {
    if (onResult) onResult(task.Result());
  };
  Await(Task<>(task), deliver, std::move(onException));
}

// Waits without ever failing, and answers whether the task succeeded. Failures are logged, cancellations are not.
// The wait ends with the token, or else with the session.
Task<bool> SafeAwait(Task<> task, CancellationToken token = {}, LogFailure log = LogFailure::Yes);

template <class T>
  requires(!std::is_void_v<T>)
Task<std::optional<T>> SafeAwait(Task<T> task, CancellationToken token = {}, LogFailure log = LogFailure::Yes) {
  if (co_await SafeAwait(Task<>(task), token, log)) co_return task.Result();
  co_return std::nullopt;
}

}  // namespace Tidewell
