/*
 * Wraps OnRun so that a service is marked running before its end event reaches those who wait.
 */
#include "game/core/services/base_service.h"

#include "game/core/log/log.h"

namespace Tidewell {

Task<> BaseService::Run(const CancellationToken& token) {
  Log::Info("Run service: " + TypeName());
  return SharedRun::Run(token);
}

Task<> BaseService::RunOnce() {
  co_await OnRun();
  UpdateProgress(1);
  _isRunning = true;
  _endRunEvent.Invoke();
}

}  // namespace Tidewell
