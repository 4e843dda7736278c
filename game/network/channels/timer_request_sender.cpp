#include "game/network/channels/timer_request_sender.h"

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

Task<> TimerRequestSender::OnTimerComplete() {
  const CancellationToken token = _runs.Token();
  const std::vector<TaskHandler> handlers = _syncHandlers;
  for (const TaskHandler& handler : handlers)
    if (handler) co_await handler().WithToken(token);
}

}  // namespace Tidewell
