#pragma once

#include <vector>

#include "base/async/task.h"

namespace Tidewell {

// Succeeds when all have. It ends with the first failure as soon as there is one; the other tasks run on.
// A braced list starts its members from left to right: `co_await WhenAll({LoadMap(), LoadItems()});`
Task<> WhenAll(std::vector<Task<>> tasks);

// The same, with the results in the order of the tasks.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  co_await WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
  std::vector<T> results;
  results.reserve(tasks.size());
  for (const Task<T>& task : tasks) results.push_back(task.Result());
  co_return results;
}

// Ends as the first task to end does, and answers its index. An empty list is an error.
Task<size_t> WhenAny(std::vector<Task<>> tasks);

// True when the task was cancelled, false when it succeeded; a failure passes through.
Task<bool> WasCancelled(Task<> task);

}  // namespace Tidewell
