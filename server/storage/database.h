#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace Tidewell {

// The server's SQLite file. Each statement is a transaction of its own; a failure is an Error.
class Database {
public:
  using Row = std::vector<std::string>;

  explicit Database(const std::string& file);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // The values are bound to the statement's question marks, in order.
  std::vector<Row> Run(const char* statement, std::initializer_list<std::string_view> values = {});

private:
  [[noreturn]] void ThrowLastError() const;

  std::string _file;
  sqlite3* _connection = nullptr;
};

}  // namespace Tidewell
