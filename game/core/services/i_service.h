#pragma once

#include <optional>

#include "base/async/task.h"
#include "base/events/event.h"
#include "game/core/processes/progress_reporter.h"

namespace Tidewell {

// A part of the session that starts once and is then used by everyone.
class IService : public virtual IProcessProgressReporter {
public:
  // The key under which the locator files the service.
  virtual const std::type_info& Interface() const = 0;

  // True once the first run has ended.
  virtual bool IsRunning() const = 0;
  virtual Event<>& EndRunEvent() = 0;

  // The first caller starts the run, and all later ones get the same task, until Release.
  virtual Task<> Run(const CancellationToken& token) = 0;
  virtual std::optional<Task<>> TryGetRunningTask() const = 0;
  virtual void Release() = 0;
};

// The base of a service's own interface: `class ITimeService : public ServiceInterface<ITimeService>`.
template <class T>
class ServiceInterface : public virtual IService {
public:
  const std::type_info& Interface() const final { return typeid(T); }
};

}  // namespace Tidewell
