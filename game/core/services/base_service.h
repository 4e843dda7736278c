#pragma once

#include "base/stored/stored.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

// A service stands in the launch list as a template; the session runs a deep copy of it.
class BaseService : public ProgressReporter, public SharedRun, public virtual IService {
public:
  bool IsRunning() const final { return _isRunning; }
  Event<>& EndRunEvent() final { return _endRunEvent; }

  Task<> Run(const CancellationToken& token) final;

private:
  Task<> RunOnce() final;

  Event<> _endRunEvent;
  bool _isRunning = false;
};

}  // namespace Tidewell
