#include "server/storage/database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "base/bytes/files.h"

namespace Tidewell {
namespace {

// A farm saved every few seconds for hours: the write-ahead log is copied into the database file between the saves
// and starts over, so the folder holds the farm and a bounded log, not every save ever made.
TEST(DatabaseTest, TheLogIsCopiedIntoTheFileBetweenSavesAndStopsGrowing) {
  TemporaryFolder folder;
  const std::string file = folder.Path() + "/server.db";
  Database database(file);
  database.Run("CREATE TABLE states (id TEXT PRIMARY KEY, body TEXT)");
  const std::string body(16 * 1024, 'x');
  constexpr int Saves = 600;  // About 12 MB of log without a copy.
  for (int save = 0; save < Saves; ++save) {
    database.InOneTransaction([&] {
      database.Run("INSERT OR REPLACE INTO states (id, body) VALUES ('farm', ?)", {body + std::to_string(save)});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }

  const auto log = std::filesystem::file_size(file + "-wal");
  EXPECT_LT(log, 8u * 1024 * 1024) << "the log holds " << log << " bytes after " << Saves << " saves of 16 KB";
  EXPECT_GT(std::filesystem::file_size(file), body.size()) << "the saves reached the database file";
  EXPECT_EQ(database.Run("SELECT body FROM states").at(0).at(0), body + std::to_string(Saves - 1));
}

// Each statement is prepared once and run again: a run reads what it gives and what the table holds then, whatever the
// runs before it bound, failed at or found.
TEST(DatabaseTest, AStatementRunAgainHoldsNothingOfTheRunsBefore) {
  TemporaryFolder folder;
  Database database(folder.Path() + "/server.db");
  database.Run("CREATE TABLE items (id TEXT PRIMARY KEY, body TEXT)");
  constexpr const char* Insert = "INSERT INTO items (id, body) VALUES (?, ?)";
  constexpr const char* Select = "SELECT *, typeof(body) FROM items ORDER BY id";
  database.Run(Insert, {"a", "first"});
  EXPECT_THROW(database.Run(Insert, {"a", "again"}), DatabaseError);
  database.Run(Insert, {"b"});
  EXPECT_EQ(database.Run(Select), (std::vector<Database::Row>{{"a", "first", "text"}, {"b", "", "null"}}));

  database.Run("ALTER TABLE items ADD COLUMN note TEXT DEFAULT 'new'");
  EXPECT_EQ(database.Run(Select),
            (std::vector<Database::Row>{{"a", "first", "new", "text"}, {"b", "", "new", "null"}}));
}

}  // namespace
}  // namespace Tidewell
