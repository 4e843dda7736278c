#pragma once

#include "base/events/event.h"
#include "game/core/processes/progress_reporter.h"
#include "game/core/tasks/shared_run.h"

namespace Tidewell {

// A part of the session that starts once and is then used by everyone.
class IService : public virtual IProcessProgressReporter, public virtual ISharedRun {
public:
  // The key under which the locator files the service.
  virtual const std::type_info& Interface() const = 0;

  // True once the first run has ended.
  virtual bool IsRunning() const = 0;
  virtual Event<>& EndRunEvent() = 0;
};

// The base of a service's own interface: `class ITimeService : public ServiceInterface<ITimeService>`.
template <class T>
class ServiceInterface : public virtual IService {
public:
  const std::type_info& Interface() const final { return typeid(T); }
};

}  // namespace Tidewell
