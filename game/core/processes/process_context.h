#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/async/task_source.h"

namespace Tidewell {

class Context;

// What the processes of one run share: the location, and the work that one has started and another waits for.
class ProcessContext final : public virtual Object {
public:
  explicit ProcessContext(Ref<Context> context) : _context(std::move(context)) {}

  const Ref<Context>& GetContext() const { return _context; }

  void AddCompletionSource(const std::string& trackingLabel, TaskSource<> source);
  std::optional<TaskSource<>> TryGetCompletionSource(const std::string& trackingLabel) const;

  void Dispose();

private:
  std::map<std::string, TaskSource<>> _processCompletionSources;
  Ref<Context> _context;
};

}  // namespace Tidewell
