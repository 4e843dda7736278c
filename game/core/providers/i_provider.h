#pragma once

#include "game/core/processes/progress_reporter.h"
#include "game/core/tasks/shared_run.h"

namespace Tidewell {

class Context;

// A unit of logic or data that lives until its release trigger ("global", "town") is invoked.
class IProvider : public virtual IProcessProgressReporter, public virtual ISharedRun {
public:
  // The session's context when the run started.
  virtual const Ref<Context>& GetContext() const = 0;
  virtual const std::string& ReleaseTrigger() const = 0;
};

// Reached through an interface of its own.
class ILogicProvider : public virtual IProvider {
public:
  virtual const std::type_info& Interface() const = 0;
};

// The base of that interface: `class IStorageProvider : public LogicProviderInterface<IStorageProvider>`.
template <class T>
class LogicProviderInterface : public virtual ILogicProvider {
public:
  const std::type_info& Interface() const final { return typeid(T); }
};

// Run together with all others of its kind, by Session::Provider::RunData.
class IDataProvider : public virtual IProvider {};

// Reached by nobody: it works by itself once it runs.
class IDaemonProvider : public virtual IProvider {};

}  // namespace Tidewell
