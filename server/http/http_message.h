#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/diagnostics/errors.h"

namespace Tidewell {

// A request as it arrives, whether over a socket or from inside the game.
struct ServerRequest {
  std::string Method = "GET";
  std::string Target;  // The path with its query.
  std::string Body;
  bool IsGzipped = false;
  bool WasUnzipped = false;  // It came compressed, and the host has unpacked it already.
};

struct ServerReply {
  // {"status": "ok"}: done, with nothing more to say.
  static ServerReply Ok();
  // {"error": word}, answered as a success: a call that the rules refuse, as the clan servers say it.
  static ServerReply Refusal(std::string_view word);

  int Status = 200;
  std::string Body;
  std::string ContentType = "application/json";
};

// Thrown by a handler that refuses a request. The reply is {"status": "error", "error": message}.
class RequestRefused : public Error {
public:
  RequestRefused(int status, const std::string& message) : Error(message), Status(status) {}

  int Status;
};

// Refuses what no game sends: a 400 with that error.
[[noreturn]] void Malformed(const std::string& message);

// A decimal whole number from `lowest` to `highest`, as ids, counts and times travel: digits with an optional minus,
// nothing around them. Anything else is refused in the field's name.
int64_t WholeNumber(std::string_view text, const std::string& field, int64_t lowest, int64_t highest);

// A request that has been taken apart: its path, and the fields of its query and its form.
class ServerCall {
public:
  static constexpr size_t MaxBodySize = 16 << 20;

  explicit ServerCall(const ServerRequest& request);

  const std::string& Path() const { return _path; }
  const std::string& Body() const { return _body; }

  bool Has(const std::string& field) const { return _fields.contains(field); }
  const std::string& Optional(const std::string& field) const;  // Empty when it is missing.
  const std::string& Required(const std::string& field) const;  // Refuses a missing or empty one.

  // UTF-8 text of at most so many characters; empty when it is missing. Other bytes are refused: stored, they would
  // break every reply that carries them.
  const std::string& Text(const std::string& field, size_t maxCharacters) const;
  const std::string& RequiredText(const std::string& field, size_t maxCharacters) const;

  // A whole number as `WholeNumber` reads it; nothing when the field is missing or empty.
  std::optional<int64_t> Number(const std::string& field, int64_t lowest, int64_t highest) const;
  int64_t RequiredNumber(const std::string& field, int64_t lowest, int64_t highest) const;

private:
  void ReadFields(std::string_view form);

  std::string _path;
  std::string _body;
  std::map<std::string, std::string> _fields;
};

}  // namespace Tidewell
