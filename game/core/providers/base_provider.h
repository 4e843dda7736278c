#pragma once

#include "base/stored/stored.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

// A provider stands in a process list as a template; the session runs a deep copy of it.
class BaseProvider : public ProgressReporter, public SharedRun, public virtual IProvider {
public:
  const Ref<Context>& GetContext() const final { return _context; }
  const std::string& ReleaseTrigger() const override { return _releaseTrigger; }

protected:
  virtual void PreRun();
  virtual void PostRun();

  void UpdateRunProgress(float fraction) { UpdateProgress(fraction); }

private:
  Task<> RunOnce() final;

  std::string _releaseTrigger;
  Ref<Context> _context;

  STORED(BaseProvider, Object, _releaseTrigger);
};

}  // namespace Tidewell
