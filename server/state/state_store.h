#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.h"

namespace Tidewell {

class Database;

// One document for each table and player, with what guards the writes to it.
class StateStore {
public:
  struct Record {
    Json Document = Json::Object();
    int64_t NextRequestId = 1;
    std::string SessionId;
  };

  explicit StateStore(Database& database);

  std::optional<Record> Find(const std::string& table, const std::string& player) const;
  void Save(const std::string& table, const std::string& player, const Record& record);

private:
  Database& _database;
};

}  // namespace Tidewell
