#include "base/async/cancellation.h"

#include <cstdint>
#include <list>
#include <utility>

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"

namespace Tidewell {

class Detail::CancellationState {
public:
  using Callbacks = std::list<std::function<void()>>;

  void Cancel() {
    if (std::exchange(IsCancelled, true)) return;
    // From here on an entry is only emptied, never erased, so that handles keep their places.
    for (auto& entry : Registered)
      if (const auto callback = std::exchange(entry, nullptr)) RunReporting(callback);
    Links.Clear();
  }

  void Unregister(Callbacks::iterator position) {
    const auto dying = std::exchange(*position, nullptr);
    if (!IsCancelled) Registered.erase(position);
  }

  bool IsCancelled = false;
  Callbacks Registered;
  Subscriptions Links;
};

bool CancellationToken::IsCancelled() const { return _state && _state->IsCancelled; }

void CancellationToken::ThrowIfCancelled() const {
  if (IsCancelled()) throw CancelledError();
}

Subscription CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return {};
  if (IsCancelled()) {
    callback();
    return {};
  }
  const auto position = _state->Registered.insert(_state->Registered.end(), std::move(callback));
  return Subscription::OnEnd([weak = std::weak_ptr(_state), position] {
    if (const auto state = weak.lock()) state->Unregister(position);
  });
}

CancellationSource::CancellationSource() { _token._state = std::make_shared<Detail::CancellationState>(); }

CancellationSource CancellationSource::Linked(const CancellationToken& first, const CancellationToken& second) {
  CancellationSource source;
  const auto& state = source._token._state;
  for (const CancellationToken& outer : {first, second}) {
    // A token that is never cancelled needs no link.
    if (!outer.CanBeCancelled()) continue;
    // The link holds the outer token, which may itself be a link in a chain.
    state->Links += outer.Register([weak = std::weak_ptr(state)] {
      if (const auto linked = weak.lock()) linked->Cancel();
    });
    state->Links += Subscription::OnEnd([outer] {});
  }
  return source;
}

void CancellationSource::Cancel() const {
  // Held, because a callback may destroy the source.
  if (const auto state = _token._state) state->Cancel();
}

void CancellationSource::CancelAndRenew() { std::exchange(*this, {}).Cancel(); }

}  // namespace Tidewell
