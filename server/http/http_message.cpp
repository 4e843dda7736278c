/*
 * Turns a raw request into a decoded path, a body and named fields, and builds the short JSON
 * replies. The constructor does all the decoding; the getters then only look fields up and check
 * them. Query fields are read before those of the body, so a body field replaces a query field of
 * the same name. What does not fit is refused by throwing RequestRefused.
 */
#include "server/http/http_message.h"

#include <algorithm>
#include <charconv>

#include "base/bytes/gzip.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

std::string PercentDecoded(std::string_view text, bool plusIsBlank) {
  std::string decoded;
  while (!text.empty()) {
    unsigned char byte = 0;
    // Both hex digits must be consumed: "%2F" becomes "/", while "%4g" keeps its "%" and goes on
    // one character later.
    const bool isEscape = text.size() >= 3 && text[0] == '%' &&
                          std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
    decoded += isEscape ? static_cast<char>(byte) : plusIsBlank && text[0] == '+' ? ' ' : text[0];
    text.remove_prefix(isEscape ? 3 : 1);
  }
  return decoded;
}

}  // namespace

ServerReply ServerReply::Ok() { return {.Body = R"({"status":"ok"})"}; }

ServerReply ServerReply::Refusal(std::string_view word) { return {.Body = Json::Object({{"error", word}}).ToText()}; }

void Malformed(const std::string& message) { throw RequestRefused(400, message); }

int64_t WholeNumber(std::string_view text, const std::string& field, int64_t lowest, int64_t highest) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // Lets one leading minus through but no plus, blank or empty text, so "-5" passes and "+5" is
  // refused.
  const bool isDecimal = !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
  const std::optional<int64_t> number = isDecimal ? ParseInteger(text) : std::nullopt;
  if (!number || *number < lowest || *number > highest)
    Malformed(Format("{} must be a whole number from {} to {}", field, lowest, highest));
  return *number;
}

ServerCall::ServerCall(const ServerRequest& request) {
  if (request.Body.size() > MaxBodySize) throw RequestRefused(413, "the request is too large");
  const std::string_view target = request.Target;
  const size_t query = target.find('?');
  _path = PercentDecoded(target.substr(0, query), false);
  // Checked after decoding, so that "%2e%2e" is caught like "..".
  if (_path.contains("..") || _path.contains('\0')) throw RequestRefused(400, "the path is not allowed");

  // The limit is passed on again because a small packed body can unpack to a far larger one.
  _body = request.IsGzipped ? Gunzip(request.Body, MaxBodySize) : request.Body;
  if (query != std::string_view::npos) ReadFields(target.substr(query + 1));
  if (!_body.starts_with('{')) ReadFields(_body);
}

const std::string& ServerCall::Optional(const std::string& field) const {
  // Static, because callers get a reference that must outlive this call.
  static const std::string missing;
  const auto found = _fields.find(field);
  return found == _fields.end() ? missing : found->second;
}

const std::string& ServerCall::Required(const std::string& field) const {
  const std::string& value = Optional(field);
  if (value.empty()) throw RequestRefused(400, field + " is missing");
  return value;
}

const std::string& ServerCall::Text(const std::string& field, size_t maxCharacters) const {
  const std::string& value = Optional(field);
  const std::u32string characters = DecodeUtf8(value);
  // Text that does not come back byte for byte was not valid UTF-8. The length below counts code
  // points, so "é" is one, not two.
  if (EncodeUtf8(characters) != value) Malformed(field + " is not UTF-8 text");
  if (characters.size() > maxCharacters) Malformed(Format("{} is longer than {} characters", field, maxCharacters));
  return value;
}

const std::string& ServerCall::RequiredText(const std::string& field, size_t maxCharacters) const {
  const std::string& value = Text(field, maxCharacters);
  if (value.empty()) Malformed(field + " is missing");
  return value;
}

std::optional<int64_t> ServerCall::Number(const std::string& field, int64_t lowest, int64_t highest) const {
  const std::string& value = Optional(field);
  // An empty value counts as absent; only a value that is present can be refused.
  if (value.empty()) return std::nullopt;
  return WholeNumber(value, field, lowest, highest);
}

int64_t ServerCall::RequiredNumber(const std::string& field, int64_t lowest, int64_t highest) const {
  const auto number = Number(field, lowest, highest);
  if (!number) Malformed(field + " is missing");
  return *number;
}

void ServerCall::ReadFields(std::string_view form) {
  constexpr size_t maxFields = 1000;
  while (!form.empty() && _fields.size() < maxFields) {
    const std::string_view field = form.substr(0, form.find('&'));
    // Without "=" the whole piece is the name and its value is empty: "a=1&b" gives a="1" and
    // b="". The bounds below keep substr from throwing on such a piece.
    const size_t nameLength = std::min(field.find('='), field.size());
    _fields[PercentDecoded(field.substr(0, nameLength), true)] =
        PercentDecoded(field.substr(std::min(nameLength + 1, field.size())), true);
    form.remove_prefix(std::min(field.size() + 1, form.size()));
  }
}

}  // namespace Tidewell
