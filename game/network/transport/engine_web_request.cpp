/*
 * Sends a web request once and turns its reply into a body or an exception. A reply without
 * success becomes an Error, or an AnsweredRefusal when the caller asked for that reason; a
 * successful one is searched for markers first and then given to the handler of response errors.
 * The latch lives in an engine module, not in the request, so an error latched by one
 * EngineWebRequest stops the others until Clear is called.
 */
#include "game/network/transport/engine_web_request.h"

#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "engine/loop/engine.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/network/errors/session_outdated_exception.h"
#include "game/network/transport/log_masking.h"

namespace Tidewell {
namespace {

struct ErrorLatch final : EngineModule {
  std::exception_ptr RequestError;
};

std::exception_ptr& LatchedError() { return Engine::Module<ErrorLatch>().RequestError; }

}  // namespace

WebRequest TagBuild(WebRequest request) {
  request.Headers.emplace_back("X-App-Version", VersionUtility::FullVersion());
  request.Headers.emplace_back("X-Engine-Version", DeviceInfo::Current().EngineVersion);
  return request;
}

EngineWebRequest::EngineWebRequest(WebRequest request, ResponseErrorsHandlerSignature responseErrorsHandler,
                                   MarkerSearch markers, std::vector<std::string> answeredRefusals)
    : _request(std::move(request)),
      _responseErrorsHandler(std::move(responseErrorsHandler)),
      _markers(markers),
      _answeredRefusals(std::move(answeredRefusals)) {}

void EngineWebRequest::Clear() { LatchedError() = nullptr; }

Task<std::string> EngineWebRequest::Send() {
  if (LatchedError()) std::rethrow_exception(LatchedError());

  // The session's end aborts the exchange, so that a late reply cannot latch the next session. An exchange is made
  // once: the request goes on as it is, and only its address stays.
  WebRequest request = std::move(_request);
  _request.Url = request.Url;
  WebResponse response = co_await Web::Send(std::move(request), Session::Token());
  const std::string url = LogMasking::MaskQuery(_request.Url);
  if (!response.IsSuccess()) {
    const std::string message =
        Format("[{}] error:{}, responseCode:{}, url:{}", TypeName(), response.Error, response.Status, url);
    // Only a 4xx reply with readable error details can match, and by prefix: an answered "closed"
    // takes the error "closed: 7". Status 500, or a body without details, falls through to the
    // plain Error.
    if (!_answeredRefusals.empty() && response.Result == WebResult::ProtocolError && response.Status >= 400 &&
        response.Status < 500)
      if (const auto details = RequestExtensions::TryGetErrorDetails(response.Body))
        for (const std::string& answered : _answeredRefusals)
          if (details->Error.starts_with(answered))
            throw AnsweredRefusal(response.Status, details->Error, message + ", reason:" + details->Error);
    throw Error(message);
  }

  // The marker check comes first: the handler may throw for the same reply, and the latch would
  // then stay open.
  LatchOnMarker(response, url);
  _responseErrorsHandler(response.Body, url);
  co_return std::move(response.Body);
}

void EngineWebRequest::LatchOnMarker(const WebResponse& response, const std::string& loggedUrl) const {
  const auto message = RequestExtensions::CheckResponseError(response.Body, _markers);
  if (!message) return;
  const std::string text = Format("[{}] {}:{}, responseCode:{}, url:{}", TypeName(), *message,
                                  LogMasking::MaskReply(response.Body), response.Status, loggedUrl);
  // The type matters to those who catch it: RequestHandler makes no further attempt in the series
  // after a SessionOutdatedException, while a plain Error is repeated and meets the latch.
  LatchedError() = message == Global::Alert::SESSION_OUTDATED_ERROR
                       ? std::make_exception_ptr(SessionOutdatedException(text))
                       : std::make_exception_ptr(Error(text));
  std::rethrow_exception(LatchedError());
}

}  // namespace Tidewell
