#pragma once

#include "base/async/task_source.h"
#include "game/core/services/base_service.h"

namespace Tidewell {

class IApplicationStateService : public ServiceInterface<IApplicationStateService> {
public:
  // Until the player is back from the background; done at once while the game is in front.
  virtual Task<> WaitActive() const = 0;
};

class ApplicationStateService final : public BaseService, public IApplicationStateService {
public:
  Task<> WaitActive() const override { return _completionSource ? _completionSource->GetTask() : Task<>(); }

private:
  Task<> OnRun() override;
  void OnRelease() override;
  void OnPause(bool isPaused);

  std::optional<TaskSource<>> _completionSource;
  Subscription _pause;

  STORED(ApplicationStateService, BaseService);
};

}  // namespace Tidewell
