#pragma once

#include <functional>
#include <memory>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/bind.h"

namespace Tidewell {

// Runs the latest of a series of operations: starting one cancels the one before. Hold it by value.
class CancellableOperation {
public:
  using Operation = std::function<Task<>(CancellationToken)>;

  // However the operation ends, `onComplete` is called and the task succeeds; a failure is logged.
  Task<> Run(Operation operation, Action onComplete = {}, const CancellationToken& externalToken = {});
  void Cancel();

private:
  std::weak_ptr<CancellationSource> _current;  // A run owns its source, so one that has ended cannot be cancelled.
};

}  // namespace Tidewell
