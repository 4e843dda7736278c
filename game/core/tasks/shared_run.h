#pragma once

#include <functional>
#include <optional>

#include "base/async/task.h"

namespace Tidewell {

// Work that the first caller starts and every later one joins, even one that the work itself causes.
class SharedRun {
public:
  // The first caller's token ends the wait for everyone; the work goes on.
  Task<> StartOrJoin(const CancellationToken& token, const std::function<Task<>()>& start);

  const std::optional<Task<>>& Current() const { return _task; }
  void Reset() { _task.reset(); }

private:
  std::optional<Task<>> _task;
};

}  // namespace Tidewell
