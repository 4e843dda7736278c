#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/diagnostics/errors.h"

namespace Tidewell {

// Judges the reply of one attempt, and fails the attempt by throwing.
using ResponseErrorsHandlerSignature = std::function<void(const std::string& responseData, const std::string& uri)>;

// Where the server's error markers are looked for.
enum class MarkerSearch {
  SkipContent,  // Not in the content of a well-formed reply, which may quote what players have typed.
  WholeReply,
};

// A server's refusal (a status of 400 to 499) whose reason its caller answers itself
// (`RequestOptions::AnsweredRefusals`): the request is not sent again, no alert asks about it, and the caller meets it
// as it is.
class AnsweredRefusal final : public Error {
public:
  AnsweredRefusal(int status, std::string reason, const std::string& message)
      : Error(message), Status(status), Reason(std::move(reason)) {}

  int Status;
  std::string Reason;  // The "error" of the refusal's reply.
};

namespace RequestExtensions {

struct ErrorDetails {
  std::string Status;
  std::string Error;
};

// The message of the first error marker in the reply. After any of them the session can send nothing more.
std::optional<std::string> CheckResponseError(const std::string& data, MarkerSearch search = MarkerSearch::SkipContent);

// What a JSON reply says in "status" and "error", or an XML reply whose root is "error", when that is a failure.
std::optional<ErrorDetails> TryGetErrorDetails(const std::string& data);

// The refusal word of a reply that came through: its "error", else its "status"; nothing when it refuses nothing.
std::optional<std::string> RefusalOf(const std::string& data);

// Refuses every reply with error details.
void DefaultParseResponseErrors(const std::string& responseData, const std::string& uri);

// Lets the refusals of the clan and regatta servers through to their commands.
void FlashParseResponseErrors(const std::string& responseData, const std::string& uri);

// Lets "dbValues is missing" through.
void ParseDBValueMissingError(const std::string& responseData, const std::string& uri);

// Whether the reply is the server's word that it did what was asked, {"status": "ok"}: a reply of a change that may
// have been taken or not, where a proxy's page or a half answer must not pass as done.
bool IsAcknowledgment(const std::string& responseData);

}  // namespace RequestExtensions
}  // namespace Tidewell
