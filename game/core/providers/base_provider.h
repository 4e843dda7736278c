#pragma once

#include "base/stored/stored.h"
#include "game/core/providers/i_provider.h"
#include "game/core/tasks/shared_run.h"

namespace Tidewell {

// A provider stands in a process list as a template; the session runs a deep copy of it.
class BaseProvider : public ProgressReporter, public virtual IProvider {
public:
  const Ref<Context>& GetContext() const final { return _context; }
  const std::string& ReleaseTrigger() const override { return _releaseTrigger; }

  Task<> Run(const CancellationToken& token) final;
  std::optional<Task<>> TryGetRunningTask() const final { return _run.Current(); }
  void Release() final;

protected:
  virtual Task<> OnRun() = 0;
  virtual void OnRelease() {}
  virtual void PreRun();
  virtual void PostRun();

  void UpdateRunProgress(float fraction) { UpdateProgress(fraction); }

private:
  Task<> RunOnce();

  std::string _releaseTrigger;
  SharedRun _run;
  Ref<Context> _context;

  STORED(BaseProvider, Object, _releaseTrigger);
};

}  // namespace Tidewell
