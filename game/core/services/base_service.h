#pragma once

#include "base/stored/stored.h"
#include "game/core/services/i_service.h"
#include "game/core/tasks/shared_run.h"

namespace Tidewell {

// A service stands in the launch list as a template; the session runs a deep copy of it.
class BaseService : public ProgressReporter, public virtual IService {
public:
  bool IsRunning() const final { return _isRunning; }
  Event<>& EndRunEvent() final { return _endRunEvent; }

  Task<> Run(const CancellationToken& token) final;
  std::optional<Task<>> TryGetRunningTask() const final { return _run.Current(); }
  void Release() final;

protected:
  virtual Task<> OnRun() = 0;
  virtual void OnRelease() {}

private:
  Task<> RunOnce();

  SharedRun _run;
  Event<> _endRunEvent;
  bool _isRunning = false;
};

}  // namespace Tidewell
