#pragma once

#include "engine/web/web.h"
#include "game/network/requests/request_interfaces.h"
#include "game/network/transport/response_checks.h"

namespace Tidewell {

// Adds the headers that tell a server which build is asking.
WebRequest TagBuild(WebRequest request);

// One exchange, and the judging of its reply. A reply with one of the server's error markers latches: every later
// exchange fails at once with the same error, until the session is released.
class EngineWebRequest final : public IRequest {
public:
  EngineWebRequest(WebRequest request, ResponseErrorsHandlerSignature responseErrorsHandler, MarkerSearch markers,
                   std::vector<std::string> answeredRefusals = {});

  // Opens the latch.
  static void Clear();

  std::string GetUri() const override { return _request.Url; }
  Task<std::string> Send() override;

private:
  void LatchOnMarker(const WebResponse& response, const std::string& loggedUrl) const;

  WebRequest _request;
  ResponseErrorsHandlerSignature _responseErrorsHandler;
  MarkerSearch _markers;
  std::vector<std::string> _answeredRefusals;
};

}  // namespace Tidewell
