#pragma once

#include <optional>

#include "base/async/task.h"

namespace Tidewell {

// Work that the first caller of Run starts and every later one joins, even one that the work itself causes, until
// Release lets it start again.
class ISharedRun : public virtual Object {
public:
  virtual Task<> Run(const CancellationToken& token) = 0;
  virtual std::optional<Task<>> TryGetRunningTask() const = 0;
  virtual void Release() = 0;
};

// The one implementation that services and providers share: each says what its run does around OnRun.
class SharedRun : public virtual ISharedRun {
public:
  // The first caller's token ends the wait for everyone; the work goes on.
  Task<> Run(const CancellationToken& token) override;
  std::optional<Task<>> TryGetRunningTask() const final { return _task; }
  // Cancels nothing.
  void Release() final;

protected:
  virtual Task<> OnRun() = 0;
  virtual void OnRelease() {}

private:
  virtual Task<> RunOnce() = 0;

  std::optional<Task<>> _task;
};

}  // namespace Tidewell
