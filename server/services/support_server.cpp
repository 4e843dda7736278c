/*
 * Keeps one database row per bug report id, written by Attach and read back by Reports.
 */
#include "server/services/support_server.h"

#include "server/storage/database.h"

namespace Tidewell {

SupportServer::SupportServer(Database& database) : _database(database) {
  _database.Run("CREATE TABLE IF NOT EXISTS reports (id TEXT PRIMARY KEY, user TEXT, paying TEXT, attachment TEXT)");
}

ServerReply SupportServer::Attach(const ServerCall& call) {
  // A second attachment for the same reportID replaces the whole row and gets a new rowid, so
  // Reports then lists it last.
  _database.Run("INSERT OR REPLACE INTO reports VALUES (?, ?, ?, ?)",
                {call.Required("reportID"), call.Required("userID"), call.Optional("payingType"), call.Body()});
  return ServerReply::Ok();
}

std::vector<BugReport> SupportServer::Reports() const {
  std::vector<BugReport> reports;
  for (const Database::Row& row : _database.Run("SELECT * FROM reports ORDER BY rowid"))
    reports.push_back({row[0], row[1], row[2], row[3]});
  return reports;
}

}  // namespace Tidewell
