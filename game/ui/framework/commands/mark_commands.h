#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

// Whether a part of the interface with exactly that mark is on screen.
class CheckElementShowedCommand {
public:
  explicit CheckElementShowedCommand(std::string mark) : _mark(std::move(mark)) {}

  Task<bool> Execute() const;

private:
  std::string _mark;
};

// Shows or hides the marked parts that have a VisibilityTarget: all of them, or the first.
class SetTargetsVisibilityCommand {
public:
  SetTargetsVisibilityCommand(bool visibility, std::vector<std::string> marks, bool multipleTargets)
      : _marks(std::move(marks)), _visibility(visibility), _multipleTargets(multipleTargets) {}

  Task<> Execute() const;

private:
  std::vector<std::string> _marks;
  bool _visibility;
  bool _multipleTargets;
};

}  // namespace Tidewell
