#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/diagnostics/errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Tidewell {

// Why a statement failed, or why what it read cannot be used. What is damaged stays so until it is mended.
class DatabaseError : public Error {
public:
  DatabaseError(const std::string& message, bool isDamaged) : Error(message), IsDamaged(isDamaged) {}

  bool IsDamaged;
};

// The server's SQLite file. Each statement is a transaction of its own unless it runs in `InOneTransaction`; a failure
// is a DatabaseError.
class Database {
public:
  using Row = std::vector<std::string>;

  // `checkBeforeWriting` looks at the file once SQLite has found it sound, before anything is written into it; what it
  // throws leaves the file as it was.
  explicit Database(const std::string& file, const std::function<void(Database&)>& checkBeforeWriting = nullptr);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // The values are bound to the statement's question marks, in order. Each statement is prepared once, at its first
  // run, and kept for the next ones.
  std::vector<Row> Run(const char* statement, std::initializer_list<std::string_view> values = {});

  // Runs the statements that `work` makes as one transaction: all of them are kept, or, when it throws, none.
  void InOneTransaction(const std::function<void()>& work);

private:
  class Checkpointer;

  [[noreturn]] void ThrowLastError() const;
  sqlite3_stmt* Prepared(const char* statement);

  std::string _file;
  sqlite3* _connection = nullptr;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> _prepared;  // By their text.
  std::unique_ptr<Checkpointer> _checkpointer;
};

}  // namespace Tidewell
