/*
 * Keeps records in the database's "states" table, with a small map of parsed ones in front of it.
 * Public methods that work on a store take the mutex first; Load, Keep and Write rely on it being
 * held. The map entry is dropped before or upon a failure, so that a later read goes back to the
 * database.
 */
#include "server/state/state_store.h"

#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"
#include "base/text/text.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// A device has one player; a server for several devices keeps only the documents of the last few it was asked for.
constexpr size_t KeptRecords = 16;

}  // namespace

StateStore::StateStore(Database& database) : _database(database) {
  _database.Run(
      "CREATE TABLE IF NOT EXISTS states (name TEXT, player TEXT, document TEXT NOT NULL,"
      " next_request_id INTEGER NOT NULL, session_id TEXT NOT NULL, PRIMARY KEY (name, player))");
}

// The table is looked up first because a query on a missing table is an error; && skips the second
// query then.
bool StateStore::Holds(Database& database, const std::string& table, const std::string& player) {
  return !database.Run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'states'").empty() &&
         !database.Run("SELECT 1 FROM states WHERE name = ? AND player = ?", {table, player}).empty();
}

// Hands out a copy, since a pointer into the map could dangle once the lock is released.
std::optional<StateStore::Record> StateStore::Find(const std::string& table, const std::string& player) const {
  const std::lock_guard lock(_mutex);
  const Record* const record = Load({table, player});
  return record ? std::optional(*record) : std::nullopt;
}

void StateStore::Save(const std::string& table, const std::string& player, const Record& record) {
  const std::lock_guard lock(_mutex);
  const Key key{table, player};
  // Dropped before the write, so a write that throws leaves no outdated record in the map.
  _kept.erase(key);
  Write(key, record);
  Keep(key, record);
}

void StateStore::Remove(const std::string& table, const std::string& player) {
  const std::lock_guard lock(_mutex);
  _kept.erase({table, player});
  _database.Run("DELETE FROM states WHERE name = ? AND player = ?", {table, player});
}

// The mutex is not recursive: `change` runs under it and must not call this store again.
void StateStore::Update(const std::string& table, const std::string& player, Record fresh,
                        const std::function<bool(Record&)>& change) {
  const std::lock_guard lock(_mutex);
  const Key key{table, player};
  if (!Load(key)) Keep(key, std::move(fresh));
  // Whatever went wrong, the next request reads the record again from the database.
  ScopeGuard forget([&] { _kept.erase(key); });
  // Looked up only now, because Keep may have emptied the map and ended earlier references.
  Record& record = _kept.at(key);
  if (change(record)) Write(key, record);
  forget.Dismiss();
}

void StateStore::UpdateSession(const std::string& table, const std::string& player, Record fresh,
                               const std::function<void(Record&)>& change) {
  const std::lock_guard lock(_mutex);
  const Key key{table, player};
  // Must be asked before Keep, after which Load would find the fresh record in the map.
  const bool isNew = !Load(key);
  if (isNew) Keep(key, std::move(fresh));
  ScopeGuard forget([&] { _kept.erase(key); });
  Record& record = _kept.at(key);
  change(record);
  // A new record has no row yet, and an UPDATE would match nothing without an error.
  if (isNew)
    Write(key, record);
  else
    _database.Run("UPDATE states SET next_request_id = ?, session_id = ? WHERE name = ? AND player = ?",
                  {std::to_string(record.NextRequestId), record.SessionId, key.first, key.second});
  forget.Dismiss();
}

// The pointer leads into the map and holds until the entry is erased or Keep next clears it. Null
// means that neither map nor database has the record.
const StateStore::Record* StateStore::Load(const Key& key) const {
  if (const auto kept = _kept.find(key); kept != _kept.end()) return &kept->second;
  const auto rows =
      _database.Run("SELECT document, next_request_id, session_id FROM states WHERE name = ? AND player = ?",
                    {key.first, key.second});
  if (rows.empty()) return nullptr;
  const Database::Row& row = rows.front();
  auto document = Json::TryParse(row.at(0));
  if (!document || !document->IsObject())
    throw DatabaseError("The stored state of " + key.second + " is damaged.", true);
  // A count that does not read as an integer becomes 1, as in a new record.
  return &Keep(key, {std::move(*document), ParseInteger(row.at(1)).value_or(1), row.at(2)});
}

// Const because reads fill the map too. When 16 records are kept, the next call drops them all and
// starts again with one.
StateStore::Record& StateStore::Keep(const Key& key, Record record) const {
  if (_kept.size() >= KeptRecords) _kept.clear();
  return _kept.insert_or_assign(key, std::move(record)).first->second;
}

// The values go by position and must follow the column order of the CREATE TABLE.
void StateStore::Write(const Key& key, const Record& record) {
  _database.Run(
      "INSERT OR REPLACE INTO states VALUES (?, ?, ?, ?, ?)",
      {key.first, key.second, record.Document.ToText(), std::to_string(record.NextRequestId), record.SessionId});
}

}  // namespace Tidewell
