#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/time/time_span.h"

namespace Tidewell {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of a header, whatever the case of its name; empty when there is none.
std::string FindHeader(const WebHeaders& headers, std::string_view name);

struct WebRequest {
  std::string Method = "GET";  // Or "POST", "HEAD".
  std::string Url;
  WebHeaders Headers;
  std::string Body;
  TimeSpan Timeout{};      // For the whole exchange; zero is no limit.
  TimeSpan IdleTimeout{};  // For a stretch in which no data arrives; zero is no limit.
  int MaxRedirects = 8;    // Followed to https only.
  std::function<void(int64_t received, int64_t total)> OnProgress;
};

enum class WebResult {
  Success,
  ConnectionError,      // Also a time-out, an untrusted certificate and a reply that was cut off.
  ProtocolError,        // A status of 400 or more; the body is there.
  DataProcessingError,  // The reply could not be decoded.
};

struct WebResponse {
  static WebResponse Received(int status, std::string body, WebHeaders headers = {});
  static WebResponse Failed(std::string error) {
    return {.Result = WebResult::ConnectionError, .Error = std::move(error)};
  }

  bool IsSuccess() const { return Result == WebResult::Success; }

  WebResult Result = WebResult::Success;
  int Status = 0;
  WebHeaders Headers;
  std::string Body;
  std::string Error;
};

// Carries requests. It stops a transfer when the token is cancelled; time-outs are not its concern.
class IWebTransport : public virtual Object {
public:
  virtual Task<WebResponse> Send(WebRequest request, CancellationToken token) = 0;

  // Keeps the request's Timeout itself, since no frame runs meanwhile.
  virtual WebResponse SendBlocking(const WebRequest&) { return WebResponse::Failed("This transport cannot block"); }

  // Whether the servers it reaches run on this device, with their data.
  virtual bool IsOnThisDevice() const { return false; }
};

struct Web {
  // Ends in a later frame, with a response however the exchange went. Cancelling the token aborts it.
  static Task<WebResponse> Send(WebRequest request, CancellationToken token = {});

  // Holds up the frame until the exchange is over.
  static WebResponse SendBlocking(const WebRequest& request);

  // The real network until another is set.
  static void SetTransport(Ref<IWebTransport> transport);
  static bool IsOnThisDevice();
};

// The real network. Certificates are always verified: against `caFile` when it is given, else against the system's.
Ref<IWebTransport> NewCurlTransport(std::string caFile = {});

}  // namespace Tidewell
