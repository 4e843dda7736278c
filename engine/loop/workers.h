#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "base/async/task.h"

namespace Tidewell {

// Runs `job` on the thread pool; the task ends on the main thread, in a later frame. The job works on what it has
// captured by value: it never touches tasks, events, the scene or the session.
Task<> RunOnWorker(std::function<void()> job);

template <class Job, class Result = std::invoke_result_t<Job&>>
  requires(!std::is_void_v<Result>)
Task<Result> ComputeOnWorker(Job job) {
  const auto result = std::make_shared<std::optional<Result>>();
  co_await RunOnWorker([result, job = std::move(job)]() mutable { result->emplace(job()); });
  co_return std::move(**result);
}

// The way back from any thread: `action` runs at the start of the next frame.
void PostToMainThread(std::function<void()> action);

bool IsMainThread();

// How long the main thread has waited, at the start of its frames, for the workers to finish what it gave them. It
// waits only on the virtual clock, so that a run repeats exactly; a real window takes the results when they come, and
// so benchmarks of frames leave this out.
std::chrono::nanoseconds WorkerWaitTime();

}  // namespace Tidewell
