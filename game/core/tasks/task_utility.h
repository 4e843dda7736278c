#pragma once

#include <functional>
#include <optional>

#include "base/async/task_source.h"
#include "base/time/time_span.h"
#include "game/core/tasks/task_extensions.h"

namespace Tidewell {

struct TaskUtility {
  // A delay in real time that also ends with the session. True when it ran its full length.
  static Task<bool> CancellationDelay(TimeSpan duration, CancellationToken token = {});

  // Tries `retries` - 1 times, with a pause after each failure. Nothing when they all fail, or on cancellation.
  template <class T>
  static Task<std::optional<T>> Execute(std::function<Task<T>(CancellationToken)> attempt, int retries, TimeSpan pause,
                                        CancellationToken token, LogFailure log = LogFailure::No) {
    std::optional<Task<T>> last;
    if (co_await Retry([&] { return Task<>(last.emplace(attempt(token))); }, retries, pause, token, log))
      co_return last->Result();
    co_return std::nullopt;
  }

private:
  static Task<bool> Retry(std::function<Task<>()> attempt, int retries, TimeSpan pause, CancellationToken token,
                          LogFailure log);
};

// Ends at the first message that `accepts` takes, or at the very first; cancelled with the token.
template <class TMessage>
Task<> WaitForMessage(std::function<bool(const TMessage&)> accepts = nullptr, const CancellationToken& token = {}) {
  const TaskSource<> arrival;
  arrival.CancelWith(token);
  arrival.Keep(TMessage::Subscribe([arrival, accepts](const TMessage& message) {
    if (!accepts || accepts(message)) arrival.Complete();
  }));
  return arrival.GetTask();
}

}  // namespace Tidewell
