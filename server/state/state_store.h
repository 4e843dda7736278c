#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/json/json.h"

namespace Tidewell {

class Database;

// One document for each table and player, with what guards the writes to it. A document read once is kept parsed,
// so that a small change costs no parse of a large farm; what is kept is always what the database holds.
class StateStore {
public:
  struct Record {
    Json Document = Json::Object();
    int64_t NextRequestId = 1;
    std::string SessionId;
  };

  explicit StateStore(Database& database);

  // Whether the database holds a record of the player in the table, as it may before a StateStore has been made on it,
  // which writes its tables: without them it holds none.
  static bool Holds(Database& database, const std::string& table, const std::string& player);

  std::optional<Record> Find(const std::string& table, const std::string& player) const;
  void Save(const std::string& table, const std::string& player, const Record& record);
  // Forgets the record: the next read of it finds none.
  void Remove(const std::string& table, const std::string& player);

  // Lets `change` work on the record in place, starting from `fresh` when there is none, and stores it unless it
  // answers false. A change or a store that throws leaves the stored record as it was.
  void Update(const std::string& table, const std::string& player, Record fresh,
              const std::function<bool(Record&)>& change);

  // As Update, but only the record's request count and session are stored: its document stays in the database as it
  // was, byte for byte. `change` may lend the document out, and leaves it as it found it. A record that is new is
  // stored whole.
  void UpdateSession(const std::string& table, const std::string& player, Record fresh,
                     const std::function<void(Record&)>& change);

private:
  using Key = std::pair<std::string, std::string>;

  const Record* Load(const Key& key) const;
  Record& Keep(const Key& key, Record record) const;
  void Write(const Key& key, const Record& record);

  Database& _database;
  mutable std::mutex _mutex;
  mutable std::map<Key, Record> _kept;
};

}  // namespace Tidewell
