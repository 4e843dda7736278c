/*
 * Keeps the payment and time of the last speed-up between checks and passes them to the
 * confirmation command.
 */
#include "game/ui/bubbles/speed_up/speed_up_memory.h"

#include "game/core/time/i_time_service.h"

namespace Tidewell {

Task<bool> SpeedUpMemory::IsConfirmed(const std::string& boosterUid, const std::string& productUid) {
  const SpeedUpCheckConfirmedCommand check{boosterUid, _lastSpeedUpType, _lastConfirmedTime, productUid};
  // The engine cancels every wait before its modules go.
  return [check, lastType = &_lastSpeedUpType](this auto) -> Task<bool> {
    // The payment is kept whatever the answer, so after a switch from diamonds to a booster the
    // next check compares with the booster.
    const auto answer = co_await check.Execute();
    *lastType = answer.Type;
    co_return answer.Confirmed;
  }();
}

void SpeedUpMemory::RememberSpeedUp() { _lastConfirmedTime = ITimeService::PreciseNow(); }

}  // namespace Tidewell
