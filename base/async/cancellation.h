#pragma once

#include <functional>
#include <memory>

#include "base/events/subscription.h"

namespace Tidewell {

namespace Detail {
class CancellationState;
}

// Tells work that it is no longer wanted. The default token is never cancelled. Main thread only.
class CancellationToken {
public:
  CancellationToken() = default;

  bool CanBeCancelled() const { return _state != nullptr; }
  bool IsCancelled() const;
  void ThrowIfCancelled() const;

  // Calls back inside Cancel, in the order of registration; at once when the token is already cancelled.
  Subscription Register(std::function<void()> callback) const;

  bool operator==(const CancellationToken&) const = default;

private:
  friend class CancellationSource;

  std::shared_ptr<Detail::CancellationState> _state;
};

// Hands out a token and cancels it. Copies share the token; dropping a source does not cancel it.
class CancellationSource {
public:
  CancellationSource();

  // A source that is also cancelled by either token, for as long as it or its token is held.
  static CancellationSource Linked(const CancellationToken& first, const CancellationToken& second = {});

  const CancellationToken& Token() const { return _token; }
  bool IsCancelled() const { return _token.IsCancelled(); }
  void Cancel() const;

  // Cancels the token handed out so far, and starts over with a fresh one that is linked to nothing.
  void CancelAndRenew();

private:
  CancellationToken _token;
};

}  // namespace Tidewell
