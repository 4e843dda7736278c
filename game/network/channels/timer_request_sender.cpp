/*
 * Runs the current handlers in turn at each completion of a repeating timer, under a token that is
 * cancelled when the handlers are replaced. Stop ends the timer but not a run under way; Dispose
 * also drops the handlers and cancels their runs.
 */
#include "game/network/channels/timer_request_sender.h"

#include <string>

#include "base/diagnostics/errors.h"
#include "game/core/log/log.h"
#include "game/core/timers/timer.h"

namespace Tidewell {

void TimerRequestSender::Start() {
  Stop();
  _timer = Timer::Create(_syncTimeout, Repeat::Yes, AutoStart::No);
  _timer->CompletedEvent.Subscribe(this, &TimerRequestSender::OnTimerComplete).Detach();
  _timer->Start();
}

void TimerRequestSender::Stop() {
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

void TimerRequestSender::Dispose() {
  Stop();
  UpdateRequestHandlers();
}

void TimerRequestSender::UpdateRequestHandlers() { UpdateRequestHandlers(std::vector<TaskHandler>()); }

void TimerRequestSender::UpdateRequestHandlers(std::vector<Action> handlers) {
  // The actions become one task handler, so one that throws skips those after it until the next
  // period.
  UpdateRequestHandlers(std::vector<TaskHandler>{[handlers = std::move(handlers)] {
    for (const Action& handler : handlers)
      if (handler) handler();
    return Task<>();
  }});
}

void TimerRequestSender::UpdateRequestHandlers(std::vector<TaskHandler> handlers) {
  _syncHandlers = std::move(handlers);
  _runs.CancelAndRenew();
}

// A handler that fails ends its run, whether its request failed or its reply could not be read: the poll is asked
// again at the next period.
Task<> TimerRequestSender::OnTimerComplete() {
  const CancellationToken token = _runs.Token();
  // A copy, because UpdateRequestHandlers may replace _syncHandlers while a handler is awaited.
  const std::vector<TaskHandler> handlers = _syncHandlers;
  for (const TaskHandler& handler : handlers) {
    if (!handler) continue;
    try {
      co_await handler().WithToken(token);
    } catch (...) {
      // Cancellation is passed on, so that replacing the handlers is not logged as a failed poll.
      if (IsCancellation(std::current_exception())) throw;
      Log::Warning("[TimerRequestSender] A poll failed; it is asked again in " + std::to_string(_syncTimeout.count()) +
                   " ms: " + MessageOf(std::current_exception()));
      co_return;
    }
  }
}

}  // namespace Tidewell
