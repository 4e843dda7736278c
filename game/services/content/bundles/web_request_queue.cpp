/*
 * Sends a request at once while places are free, and otherwise parks it until a finished request
 * hands its place on.
 */
#include "game/services/content/bundles/web_request_queue.h"

#include "base/async/scope_guard.h"

namespace Tidewell {

Task<WebResponse> WebRequestQueue::QueueRequest(WebRequest request, CancellationToken token) {
  if (_activeRequests < MaxRequests) {
    ++_activeRequests;
  } else {
    const TaskSource<> turn = _queuedOperations.emplace_back();
    turn.CancelWith(token);
    co_await turn.GetTask();
  }
  // Set only once a place is held: a request cancelled while waiting has none to give back.
  const ScopeGuard done([&] { PassPlaceOn(); });
  co_return co_await Web::Send(std::move(request), token);
}

void WebRequestQueue::PassPlaceOn() {
  while (!_queuedOperations.empty()) {
    const TaskSource<> next = _queuedOperations.front();
    _queuedOperations.pop_front();
    // False for a waiter that was already cancelled, so the next one is tried. On success the
    // place changes hands and the count stays as it is.
    if (next.Complete()) return;
  }
  --_activeRequests;
}

}  // namespace Tidewell
