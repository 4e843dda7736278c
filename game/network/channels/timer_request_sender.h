#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/events/bind.h"
#include "base/time/time_span.h"

namespace Tidewell {

class Timer;

// Calls its handlers at a fixed period, for the services that poll a server.
class TimerRequestSender final : public virtual Object {
public:
  using TaskHandler = std::function<Task<>()>;

  explicit TimerRequestSender(Milliseconds syncTimeout) : _syncTimeout(syncTimeout) {}

  void Start();
  void Stop();
  void Dispose();

  // Each of these replaces the handlers, and ends the runs of the former ones. Task handlers run one after another;
  // a period that ends while they do starts a second run. A handler that fails ends its run and is logged.
  void UpdateRequestHandlers();
  void UpdateRequestHandlers(std::vector<Action> handlers);
  void UpdateRequestHandlers(std::vector<TaskHandler> handlers);

private:
  Task<> OnTimerComplete();

  Milliseconds _syncTimeout;
  Ref<Timer> _timer;
  std::vector<TaskHandler> _syncHandlers;
  CancellationSource _runs;
};

}  // namespace Tidewell
