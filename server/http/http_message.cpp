#include "server/http/http_message.h"

#include <charconv>

#include "base/bytes/gzip.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

std::string PercentDecoded(std::string_view text, bool plusIsBlank) {
  std::string decoded;
  while (!text.empty()) {
    unsigned char byte = 0;
    const bool isEscape = text.size() >= 3 && text[0] == '%' &&
                          std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
    decoded += isEscape ? static_cast<char>(byte) : plusIsBlank && text[0] == '+' ? ' ' : text[0];
    text.remove_prefix(isEscape ? 3 : 1);
  }
  return decoded;
}

}  // namespace

ServerCall::ServerCall(const ServerRequest& request) {
  if (request.Body.size() > MaxBodySize) throw RequestRefused(413, "the request is too large");
  const std::string_view target = request.Target;
  const size_t query = target.find('?');
  _path = PercentDecoded(target.substr(0, query), false);
  if (_path.contains("..") || _path.contains('\0')) throw RequestRefused(400, "the path is not allowed");

  _body = request.IsGzipped ? Gunzip(request.Body, MaxBodySize) : request.Body;
  if (query != std::string_view::npos) ReadFields(target.substr(query + 1));
  if (!_body.starts_with('{')) ReadFields(_body);
}

const std::string& ServerCall::Optional(const std::string& field) const {
  static const std::string missing;
  const auto found = _fields.find(field);
  return found == _fields.end() ? missing : found->second;
}

const std::string& ServerCall::Required(const std::string& field) const {
  const std::string& value = Optional(field);
  if (value.empty()) throw RequestRefused(400, field + " is missing");
  return value;
}

void ServerCall::ReadFields(std::string_view form) {
  constexpr size_t maxFields = 1000;
  while (!form.empty() && _fields.size() < maxFields) {
    const std::string_view field = form.substr(0, form.find('&'));
    const size_t nameLength = std::min(field.find('='), field.size());
    _fields[PercentDecoded(field.substr(0, nameLength), true)] =
        PercentDecoded(field.substr(std::min(nameLength + 1, field.size())), true);
    form.remove_prefix(std::min(field.size() + 1, form.size()));
  }
}

}  // namespace Tidewell
