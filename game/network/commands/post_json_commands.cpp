/*
 * Sends one JSON document by POST and gives back the body of the reply. Both commands share one
 * coroutine and differ only in the send function they hand it: one awaits the web layer, the other
 * makes a blocking call and wraps the finished response in a completed task, so the shared code
 * awaits both alike.
 */
#include "game/network/commands/post_json_commands.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/web/web.h"
#include "game/core/log/log.h"
#include "game/network/requests/uri.h"

namespace Tidewell {
namespace {

// A command passes itself as its JsonPost base, which is copied and so survives the wait. The send
// parameter is a plain function pointer, so the lambdas given to it cannot capture anything.
Task<std::string> PostJson(std::string command, JsonPost post, Task<WebResponse> (*send)(WebRequest)) {
  const std::string address = UriUtility::BuildRequestUri(post.Url, post.Parameters);
  const std::string body = IsBlank(post.JsonData) ? "" : post.JsonData;
  if (post.Logging) {
    Log::Info(Format("[{}] Request with url = '{}'...", command, address));
    if (!body.empty()) Log::Info(Format("[{}] Request with url = '{}': {}", command, address, body));
  }

  // A transport that breaks down is a failure like any other: the caller only ever gets a reply or the empty text.
  WebResponse response;
  try {
    response = co_await send(
        {.Method = "POST", .Url = address, .Headers = {{"Content-Type", "application/json"}}, .Body = body});
  } catch (const CancelledError&) {
    // Cancellation goes on to the caller instead of becoming an empty text.
    throw;
  } catch (const std::exception& error) {
    response = WebResponse::Failed(error.what());
  }
  if (!response.IsSuccess()) {
    Log::Error(Format("[{}] Request: {}. Exception: {}", command, address, response.Error));
    co_return "";
  }
  if (post.Logging) Log::Info(Format("[{}] Response with url = '{}': {}", command, address, response.Body));
  co_return response.Body;
}

}  // namespace

Task<std::string> PostJsonRequestCommand::Execute(this PostJsonRequestCommand self) {
  return PostJson("PostJsonRequestCommand", self, [](WebRequest request) { return Web::Send(std::move(request)); });
}

Task<std::string> PostJsonRequestByBlockingClientCommand::Execute(this PostJsonRequestByBlockingClientCommand self) {
  return PostJson("PostJsonRequestByBlockingClientCommand", self, [](WebRequest request) {
    // This bounds how long the calling thread can be held, since it does nothing else until
    // SendBlocking returns.
    request.Timeout = 100s;
    return Task<WebResponse>::FromResult(Web::SendBlocking(request));
  });
}

}  // namespace Tidewell
