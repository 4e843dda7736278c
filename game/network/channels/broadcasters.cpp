/*
 * Wraps a builder in a handler and returns it without waiting for the reply; the request is sent
 * either on its own or by a single loop that drains the queue.
 */
#include "game/network/channels/broadcasters.h"

#include "base/diagnostics/console.h"
#include "game/network/transport/request_handler.h"

namespace Tidewell {

Ref<IRequestHandler> DirectBroadcaster::AddBuilder(Ref<IRequestBuilder> builder) {
  const auto handler = New<RequestHandler>(std::move(builder), _errorHandlingLevel);
  handler->SendRequest().Forget();
  return handler;
}

Ref<IRequestHandler> QueueBroadcaster::AddBuilder(Ref<IRequestBuilder> builder) {
  const auto handler = New<RequestHandler>(std::move(builder), _errorHandlingLevel);
  _requests.push_back(handler);
  if (!_isSending) SendRequestsAsync().Forget();
  return handler;
}

Task<> QueueBroadcaster::SendRequestsAsync() {
  _isSending = true;
  for (; !_requests.empty(); _requests.pop_front()) {
    try {
      co_await _requests.front()->SendRequest();
    } catch (...) {
      // A failure is reported and the loop goes on; if it escaped, _isSending would stay true and
      // later requests would never start.
      Console::ReportUnobserved(std::current_exception());
    }
  }
  _isSending = false;
}

}  // namespace Tidewell
