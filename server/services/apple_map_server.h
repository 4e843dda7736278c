#pragma once

#include <string_view>

#include "server/http/http_message.h"

namespace Tidewell {

class Database;

// Which player an Apple account is bound to, so that a farm can be found again from another device.
class AppleMapServer {
public:
  static constexpr std::string_view Prefix = "/apple/";

  explicit AppleMapServer(Database& database);

  ServerReply Handle(std::string_view call, const ServerCall& request);

private:
  Database& _database;
};

}  // namespace Tidewell
