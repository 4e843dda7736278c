#pragma once

#include <string>
#include <vector>

#include "server/http/http_message.h"

namespace Tidewell {

class Database;

struct BugReport {
  std::string Id;
  std::string UserId;
  std::string PayingType;
  std::string Attachment;
};

// Keeps the states that come with players' bug reports.
class SupportServer {
public:
  explicit SupportServer(Database& database);

  ServerReply Attach(const ServerCall& call);
  std::vector<BugReport> Reports() const;  // Oldest first.

private:
  Database& _database;
};

}  // namespace Tidewell
