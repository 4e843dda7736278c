#include "server/storage/database.h"

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/async/scope_guard.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

// As many pages of the log as SQLite lets gather before its own automatic checkpoint.
constexpr int CheckpointPages = 1000;

// The most statements kept prepared. The server's are written out in its code, and far fewer; a statement made up
// anew each time would otherwise grow the cache without end.
constexpr size_t MostPrepared = 256;

}  // namespace

// Copies the log into the database file on a thread of its own. SQLite's automatic checkpoint would run inside the
// commit that fills the log, and wait there for the disk: in the game, that commit is a frame's.
class Database::Checkpointer {
public:
  explicit Checkpointer(std::string file) : _file(std::move(file)) {}

  ~Checkpointer() {
    {
      const std::lock_guard lock(_mutex);
      _stops = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
  }

  // False when the thread has no connection of its own, and the caller must copy the log itself.
  bool Request() {
    {
      const std::lock_guard lock(_mutex);
      if (_failed) return false;
      _isDue = true;
      if (!_thread.joinable()) _thread = std::thread(&Checkpointer::Run, this);
    }
    _wake.notify_one();
    return true;
  }

private:
  void Run() {
    sqlite3* connection = nullptr;
    const ScopeGuard close([&] { sqlite3_close(connection); });
    std::unique_lock lock(_mutex);
    if (sqlite3_open(_file.c_str(), &connection) != SQLITE_OK) {
      _failed = true;
      return;
    }
    sqlite3_busy_timeout(connection, 2000);
    // A connection that has not yet read the file does not know that it keeps a log, and its checkpoint would copy
    // nothing: the log would grow with every save for as long as the game runs.
    if (sqlite3_exec(connection, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      _failed = true;
      return;
    }
    while (true) {
      _wake.wait(lock, [this] { return _isDue || _stops; });
      if (_stops) return;
      _isDue = false;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }

  std::string _file;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::thread _thread;
  bool _isDue = false;
  bool _stops = false;
  bool _failed = false;
};

Database::Database(const std::string& file, const std::function<void(Database&)>& checkBeforeWriting)
    : _file(file), _checkpointer(std::make_unique<Checkpointer>(file)) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  ScopeGuard close([this] {
    for (const auto& [text, prepared] : _prepared) sqlite3_finalize(prepared);
    sqlite3_close(_connection);
  });
  if (sqlite3_open(file.c_str(), &_connection) != SQLITE_OK) ThrowLastError();
  sqlite3_busy_timeout(_connection, 2000);
  // Nothing is written to a file that is damaged, not even the server's own seeds: it stays as it is, for its farm
  // to be mended or recovered from it.
  const std::vector<Row> check = Run("PRAGMA quick_check(1)");
  if (check.empty() || check.front().empty() || check.front().front() != "ok")
    throw DatabaseError(Format("The database {} is damaged: {}", file,
                               check.empty() || check.front().empty() ? "" : check.front().front()),
                        true);
  if (checkBeforeWriting) checkBeforeWriting(*this);

  // A commit survives a killed process without holding up a frame for the disk, and the log is copied into the file
  // off the committing thread.
  Run("PRAGMA journal_mode = WAL");
  Run("PRAGMA synchronous = NORMAL");
  // Once the log has been copied and starts over, its file is cut back to this size; without a limit, a log that
  // once grew large would keep that size on disk.
  Run("PRAGMA journal_size_limit = 8388608");
  sqlite3_wal_hook(
      _connection,
      [](void* self, sqlite3* connection, const char*, int pages) {
        if (pages >= CheckpointPages && !static_cast<Database*>(self)->_checkpointer->Request())
          sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
      },
      this);
  close.Dismiss();
}

Database::~Database() {
  _checkpointer.reset();
  for (const auto& [text, prepared] : _prepared) sqlite3_finalize(prepared);
  sqlite3_close(_connection);
}

sqlite3_stmt* Database::Prepared(const char* statement) {
  if (const auto found = _prepared.find(std::string_view(statement)); found != _prepared.end()) return found->second;
  if (_prepared.size() >= MostPrepared) {
    for (const auto& [text, prepared] : _prepared) sqlite3_finalize(prepared);
    _prepared.clear();
  }
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v3(_connection, statement, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
    ThrowLastError();
  _prepared.emplace(statement, prepared);
  return prepared;
}

std::vector<Database::Row> Database::Run(const char* statement, std::initializer_list<std::string_view> values) {
  sqlite3_stmt* const prepared = Prepared(statement);
  // Ready for its next run, and holding none of these values.
  const ScopeGuard reset([&] {
    sqlite3_reset(prepared);
    sqlite3_clear_bindings(prepared);
  });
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

void Database::InOneTransaction(const std::function<void()>& work) {
  Run("BEGIN");
  try {
    work();
    Run("COMMIT");
  } catch (...) {
    Run("ROLLBACK");
    throw;
  }
}

void Database::ThrowLastError() const {
  const int code = sqlite3_errcode(_connection);
  throw DatabaseError(Format("The database {} cannot be used: {}", _file, sqlite3_errmsg(_connection)),
                      code == SQLITE_CORRUPT || code == SQLITE_NOTADB);
}

}  // namespace Tidewell
