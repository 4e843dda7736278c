#pragma once

#include "base/async/task.h"

namespace Tidewell {

// A task that its holder ends by hand. Only the first ending counts; each call answers whether it was that one.
// Copies share the task.
template <class T = void>
class TaskSource {
public:
  TaskSource() : _state(Detail::NewState<T>()) { _state->MarkAsSource(); }

  Task<T> GetTask() const { return Task<T>(_state); }
  bool IsDone() const { return _state->IsDone(); }

  bool Complete() const
    requires std::is_void_v<T>
  {
    return _state->TryFail(nullptr);
  }

  template <class U = T>
  bool Complete(U&& result) const {
    if (IsDone()) return false;
    static_cast<Detail::ResultState<T>&>(*_state).Result.emplace(std::forward<U>(result));
    return _state->TryFail(nullptr);
  }

  bool Fail(std::exception_ptr failure) const { return _state->TryFail(std::move(failure)); }
  bool Fail(const std::string& message) const { return Fail(std::make_exception_ptr(Error(message))); }
  bool Cancel() const { return _state->TryCancel(); }

  // Ends the task as cancelled when the token is.
  void CancelWith(const CancellationToken& token) const { _state->Follow(nullptr, token); }

  // Keeps a subscription until the task ends.
  void Keep(Subscription subscription) const { _state->Keep(std::move(subscription)); }

private:
  std::shared_ptr<Detail::TaskState> _state;
};

// Cancels every source that somebody is waiting for right now, oldest first, which unwinds all suspended coroutines.
// The end of a session calls it, so that waits which can never end are not leaked.
void CancelPendingWaits();

}  // namespace Tidewell
