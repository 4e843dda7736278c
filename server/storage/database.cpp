#include "server/storage/database.h"

#include <sqlite3.h>

#include <filesystem>

#include "base/async/scope_guard.h"
#include "base/text/format.h"

namespace Tidewell {

Database::Database(const std::string& file) : _file(file) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  ScopeGuard close([this] { sqlite3_close(_connection); });
  if (sqlite3_open(file.c_str(), &_connection) != SQLITE_OK) ThrowLastError();
  sqlite3_busy_timeout(_connection, 2000);

  // A commit survives a killed process without holding up a frame for the disk.
  Run("PRAGMA journal_mode = WAL");
  Run("PRAGMA synchronous = NORMAL");
  close.Dismiss();
}

Database::~Database() { sqlite3_close(_connection); }

std::vector<Database::Row> Database::Run(const char* statement, std::initializer_list<std::string_view> values) {
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(_connection, statement, -1, &prepared, nullptr) != SQLITE_OK) ThrowLastError();
  const ScopeGuard finalize([&] { sqlite3_finalize(prepared); });
  for (int position = 1; const std::string_view value : values)
    sqlite3_bind_text64(prepared, position++, value.empty() ? "" : value.data(), value.size(), SQLITE_STATIC,
                        SQLITE_UTF8);

  std::vector<Row> rows;
  for (int status = 0; (status = sqlite3_step(prepared)) != SQLITE_DONE;) {
    if (status != SQLITE_ROW) ThrowLastError();
    Row& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
      const auto* const text = sqlite3_column_text(prepared, column);
      row.emplace_back(text, text + sqlite3_column_bytes(prepared, column));
    }
  }
  return rows;
}

void Database::ThrowLastError() const {
  const int code = sqlite3_errcode(_connection);
  throw DatabaseError(Format("The database {} cannot be used: {}", _file, sqlite3_errmsg(_connection)),
                      code == SQLITE_CORRUPT || code == SQLITE_NOTADB);
}

}  // namespace Tidewell
