/*
 * Decides whether a reply that arrived is really a refusal. Replies are read as a JSON envelope
 * first, then as XML, and text that is neither has no error details. Two kinds of check build on
 * this: CheckResponseError looks for the markers and returns the message of the first, while the
 * parse handlers go through RejectUnless, which logs and throws unless the error is on their list.
 * RefusalOf lets a caller read an error that its handler let through.
 */
#include "game/network/transport/response_checks.h"

#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/social/clans/server/flash_server_error.h"

namespace Tidewell {
namespace {

using RequestExtensions::ErrorDetails;

// The order decides when a reply holds several markers: the first in the table wins.
constexpr std::pair<std::string_view, const char*> ErrorMarkers[] = {
    {"incorrectSignature", Global::Alert::REQUEST_SIGNATURE_ERROR},
    {"wrongSessionId", Global::Alert::SESSION_OUTDATED_ERROR},
    {"not updated:", Global::Alert::STATE_UPDATE_ERROR},
};

std::string ReplyMemberText(const Json& member) {
  if (member.IsNull()) return {};
  return member.IsString() ? member.String() : member.ToText();
}

// The "status" and "error" of a JSON document; nothing for any other text. A reply may hold a whole farm: only the
// two are built.
std::optional<ErrorDetails> ReadEnvelope(const std::string& data) {
  // A bare JSON number or string is no envelope, and the callers go on to try it as XML.
  if (const auto json = Json::TryParseMembers(data, {"status", "error"}); json && (json->IsObject() || json->IsArray()))
    return ErrorDetails{ReplyMemberText((*json)["status"]), ReplyMemberText((*json)["error"])};
  return std::nullopt;
}

// {"status":"empty"} fails even without an error; any other status with a blank error passes.
bool IsFailure(const ErrorDetails& details) { return details.Status == "empty" || !IsBlank(details.Error); }

std::string TextToSearchForMarkers(const std::string& data) {
  // In {"status":"ok","text":"wrongSessionId"} only "ok" is searched, so the quoted marker is
  // ignored. In a failure, or in text that is no document at all, everything is searched.
  if (const auto envelope = ReadEnvelope(data)) return IsFailure(*envelope) ? data : envelope->Status;
  const auto root = XmlElement::TryParse(data);
  return root && root->Name() != "error" ? root->Attribute("status").value_or("") : data;
}

void RejectUnless(const std::vector<std::string_view>& allowedErrors, const std::string& data, const std::string& uri) {
  const auto details = RequestExtensions::TryGetErrorDetails(data);
  // An "empty" status without an error is looked up as an empty error, so a list of words does not
  // let it through.
  if (!details || Contains(allowedErrors, details->Error)) return;
  const std::string message = Format("Status:{} Error:{}", details->Status, details->Error);
  Log::Error(Format("Uri: {}. Message: {}", uri, message));
  throw Error(message);
}

}  // namespace

std::optional<std::string> RequestExtensions::CheckResponseError(const std::string& data, MarkerSearch search) {
  const auto firstMarkerIn = [](const std::string& text) -> std::optional<std::string> {
    for (const auto& [marker, message] : ErrorMarkers)
      if (text.contains(marker)) return message;
    return std::nullopt;
  };
  // The plain search runs first, so a reply without a marker is not parsed here.
  const auto anywhere = firstMarkerIn(data);
  return anywhere && search == MarkerSearch::SkipContent ? firstMarkerIn(TextToSearchForMarkers(data)) : anywhere;
}

std::optional<ErrorDetails> RequestExtensions::TryGetErrorDetails(const std::string& data) {
  // A list is no envelope, and no error page either: a long one need not be read through to say so.
  if (const size_t first = data.find_first_not_of(" \t\r\n"); first != std::string::npos && data[first] == '[')
    return std::nullopt;
  if (const auto envelope = ReadEnvelope(data)) return IsFailure(*envelope) ? envelope : std::nullopt;
  if (const auto root = XmlElement::TryParse(data); root && root->Name() == "error")
    return ErrorDetails{.Error = root->InnerText()};
  return std::nullopt;
}

std::optional<std::string> RequestExtensions::RefusalOf(const std::string& data) {
  const auto details = TryGetErrorDetails(data);
  if (!details) return std::nullopt;
  return details->Error.empty() ? details->Status : details->Error;
}

void RequestExtensions::DefaultParseResponseErrors(const std::string& responseData, const std::string& uri) {
  RejectUnless({}, responseData, uri);
}

void RequestExtensions::FlashParseResponseErrors(const std::string& responseData, const std::string& uri) {
  RejectUnless(FlashServerError::Statuses(), responseData, uri);
}

void RequestExtensions::ParseDBValueMissingError(const std::string& responseData, const std::string& uri) {
  RejectUnless({"dbValues is missing"}, responseData, uri);
}

bool RequestExtensions::IsAcknowledgment(const std::string& responseData) {
  const auto reply = Json::TryParse(responseData);
  const Json* const status = reply && reply->IsObject() ? reply->Find("status") : nullptr;
  // Only the exact string "ok" counts; "OK" or true does not, while further members beside it do
  // not matter.
  return status && status->IsString() && status->String() == "ok";
}

}  // namespace Tidewell
