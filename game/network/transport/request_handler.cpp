/*
 * Turns one request into a result through two nested loops. SendSeries repeats attempts up to the
 * builder's count; SendRequest takes the failure of a series to the global error handler and
 * starts a new series while the answer is Retry. The caller awaits Result, which SendRequest
 * completes or fails, and so does not see the failures in between.
 */
#include "game/network/transport/request_handler.h"

#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/errors/global_error_handler.h"
#include "game/network/errors/session_outdated_exception.h"
#include "game/network/transport/log_masking.h"
#include "game/network/transport/response_checks.h"

namespace Tidewell {

RequestHandler::RequestHandler(Ref<IRequestBuilder> requestBuilder, ErrorHandlingLevel errorHandlingLevel)
    : _requestBuilder(std::move(requestBuilder)),
      _errorHandlingLevel(errorHandlingLevel),
      _sessionToken(Session::Token()) {
  // Ends Result with the session even when SendRequest returns without completing it, as after an
  // answer other than Retry or Throw.
  _source.CancelWith(_sessionToken);
}

Task<> RequestHandler::SendRequest() {
  try {
    HandleErrorResult answer = HandleErrorResult::Retry;
    while (answer == HandleErrorResult::Retry) {
      std::exception_ptr failure;
      try {
        _source.Complete(co_await SendSeries());
        co_return;
      } catch (const CancelledError&) {
        throw;
      } catch (const AnsweredRefusal&) {
        throw;
      } catch (...) {
        // Kept for use after the handler, as co_await is not allowed inside a catch block.
        failure = std::current_exception();
      }
      _sessionToken.ThrowIfCancelled();
      answer = co_await GlobalErrorHandler::HandleError(
          Global::Alert::EXCEPTION_ERROR, "Failure send request: " + MessageOf(failure), _errorHandlingLevel);
      if (answer == HandleErrorResult::Throw) std::rethrow_exception(failure);
    }
    // The game is reloading, and the caller goes with the session.
    Log::Error(Format("{0} {1} {2}", "ArgumentOutOfRangeException", "result", EnumName(answer)));
  } catch (...) {
    _source.Fail(std::current_exception());
  }
}

// The attempts run in the series' own coroutine: a state write comes through here every few seconds.
Task<std::string> RequestHandler::SendSeries() {
  for (int attempt = 1;; ++attempt) {
    try {
      _sessionToken.ThrowIfCancelled();
      _requestBuilder->LogRequestData();
      // Asked for anew on each attempt, since an EngineWebRequest gives its contents away in Send.
      const auto request = _requestBuilder->GetRequest();
      std::string text = co_await request->Send();
      if (Log::IsEnabled(LogType::Info, LogTag::Network))
        Log::Info(Format("({}) response Uri: {} Data:\n{}", TypeName(), LogMasking::MaskQuery(request->GetUri()),
                         LogMasking::MaskReply(text)),
                  LogTag::Network);
      co_return text;
    } catch (const CancelledError&) {
      throw;
    } catch (const SessionOutdatedException&) {
      // Another attempt would meet the latched error again. SendRequest still takes this one to
      // the error handler.
      throw;
    } catch (const AnsweredRefusal&) {
      throw;
    } catch (const std::exception&) {
      // A count of 3 gives up to three sends with a delay between them; 1 or less gives a single
      // send.
      if (attempt >= _requestBuilder->RepeatsCount()) throw;
    }
    co_await Delay(_requestBuilder->RepeatTimeout(), _sessionToken);
  }
}

}  // namespace Tidewell
