#include "server/state/state_store.h"

#include "base/diagnostics/errors.h"
#include "base/text/text.h"
#include "server/storage/database.h"

namespace Tidewell {

StateStore::StateStore(Database& database) : _database(database) {
  _database.Run(
      "CREATE TABLE IF NOT EXISTS states (name TEXT, player TEXT, document TEXT NOT NULL,"
      " next_request_id INTEGER NOT NULL, session_id TEXT NOT NULL, PRIMARY KEY (name, player))");
}

std::optional<StateStore::Record> StateStore::Find(const std::string& table, const std::string& player) const {
  const auto rows = _database.Run(
      "SELECT document, next_request_id, session_id FROM states WHERE name = ? AND player = ?", {table, player});
  if (rows.empty()) return std::nullopt;
  const Database::Row& row = rows.front();
  auto document = Json::TryParse(row.at(0));
  if (!document || !document->IsObject()) throw DatabaseError("The stored state of " + player + " is damaged.", true);
  return Record{std::move(*document), ParseInteger(row.at(1)).value_or(1), row.at(2)};
}

void StateStore::Save(const std::string& table, const std::string& player, const Record& record) {
  _database.Run("INSERT OR REPLACE INTO states VALUES (?, ?, ?, ?, ?)",
                {table, player, record.Document.ToText(), std::to_string(record.NextRequestId), record.SessionId});
}

}  // namespace Tidewell
