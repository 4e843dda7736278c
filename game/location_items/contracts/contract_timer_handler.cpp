/*
 * Ties one contract to one timer and calls back when the countdown ends, at most once for each
 * Start.
 */
#include "game/location_items/contracts/contract_timer_handler.h"

#include "game/core/timers/timer.h"

namespace Tidewell {

ContractTimerHandler::ContractTimerHandler(Ref<Contract> contract, ReadyCallback onReady)
    : _contract(std::move(contract)), _onReady(std::move(onReady)) {}

void ContractTimerHandler::Start(DateTime endDate) {
  Dispose();
  const auto timer = _timer = Timer::Create(endDate, AutoStart::No);
  timer->CompletedEvent.Subscribe(this, &ContractTimerHandler::Ready).Detach();
  // Set before the timer starts, since a timer that is due completes inside Start and Ready
  // ignores it otherwise. The local reference keeps the timer alive if the callback disposes this
  // handler.
  _isWaiting = true;
  timer->Start();
}

void ContractTimerHandler::ForceComplete() {
  if (const auto timer = _timer) timer->CompleteImmediate();
}

void ContractTimerHandler::Dispose() {
  _isWaiting = false;
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

void ContractTimerHandler::Ready() {
  if (std::exchange(_isWaiting, false) && _onReady) _onReady(this);
}

}  // namespace Tidewell
