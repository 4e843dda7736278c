#pragma once

#include <map>
#include <string>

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

private:
  void ReadFields(std::string_view form);

  std::string _path;
  std::string _body;
  std::map<std::string, std::string> _fields;
};

}  // namespace Tidewell
