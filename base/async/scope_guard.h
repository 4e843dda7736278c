#pragma once

#include <utility>

#include "base/diagnostics/console.h"

namespace Tidewell {

// Runs its action however the scope is left: `const ScopeGuard letGo([] { Hand().IsHeld = false; });`. A step that
// must not run twice at once holds a BusyFlag instead.
template <class Action>
class [[nodiscard]] ScopeGuard {
public:
  explicit ScopeGuard(Action action) : _action(std::move(action)) {}
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  ~ScopeGuard() {
    if (_isArmed) RunReporting(_action);
  }

  void Dismiss() { _isArmed = false; }

private:
  Action _action;
  bool _isArmed = true;
};

}  // namespace Tidewell
