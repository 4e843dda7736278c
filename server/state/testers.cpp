/*
 * Decides who counts as a tester and which records and saves a tester may write. Ownership lives
 * in two tables, test_records by player id and save_owners by save key; the first tester to use an
 * unclaimed id or key becomes its owner. RequireTester comes first in a request, as the other
 * checks take its result as the tester's id.
 */
#include "server/state/testers.h"

#include <algorithm>

#include "base/text/text.h"
#include "server/state/state_store.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// The owner of a farm that every tester may play on.
constexpr std::string_view EveryTester = "";

constexpr std::string_view QuickSaveEnding = "_quick";

}  // namespace

Testers::Testers(Database& database, StateStore& states) : _database(database), _states(states) {
  // Which tester a test record belongs to. No state request can name this table.
  _database.Run("CREATE TABLE IF NOT EXISTS test_records (player TEXT PRIMARY KEY, tester TEXT NOT NULL)");
  _database.Run("CREATE TABLE IF NOT EXISTS save_owners (save_key TEXT PRIMARY KEY, tester TEXT NOT NULL)");
}

// The list is asked first, so a listed player is a tester even with a false setting. Otherwise a
// setting decides either way, and the stored record counts only without one.
bool Testers::IsTester(const std::string& player) const {
  if (player.empty()) return false;
  if (Listed) {
    const std::vector<std::string> listed = Split(*Listed, ",");
    if (std::ranges::find(listed, player) != listed.end()) return true;
  }
  if (const auto setting = CheatEnabled.find(player); setting != CheatEnabled.end()) return setting->second;
  // A record's "cheatEnabled" is the server's own: no client write changes it, and test records never store it.
  const auto record = _states.Find("state", player);
  // A missing record, a missing key and the text "true" all fail here.
  const Json* const enabled = record ? record->Document.Find("cheatEnabled") : nullptr;
  return enabled && *enabled == Json(true);
}

std::string Testers::RequireTester(const ServerCall& call) const {
  const std::string& tester = call.Optional(Field);
  if (!IsTester(tester)) throw RequestRefused(403, "not a tester");
  return tester;
}

bool Testers::IsTestRecord(const std::string& tester, const std::string& player) const {
  if (player == tester) return true;
  const auto rows = _database.Run("SELECT tester FROM test_records WHERE player = ?", {player});
  return !rows.empty() && (rows.front().at(0) == tester || rows.front().at(0) == EveryTester);
}

// Claims an unknown id as a side effect, so the same call succeeds again later through
// IsTestRecord. The insert meets no existing row, since IsKnown has just ruled one out.
void Testers::RequireTestRecord(const std::string& tester, const std::string& player) {
  if (IsTestRecord(tester, player)) return;
  if (IsKnown(player)) throw RequestRefused(403, "not a test record");
  _database.Run("INSERT INTO test_records VALUES (?, ?)", {player, tester});
}

void Testers::RequireOwnSave(const std::string& tester, const std::string& key) {
  // "123_quick" is judged by the stem "123" and gets no row in save_owners.
  if (key.ends_with(QuickSaveEnding)) {
    if (!IsTestRecord(tester, key.substr(0, key.size() - QuickSaveEnding.size())))
      throw RequestRefused(403, "not the tester's save");
    return;
  }
  const auto owner = _database.Run("SELECT tester FROM save_owners WHERE save_key = ?", {key});
  if (owner.empty())
    _database.Run("INSERT INTO save_owners VALUES (?, ?)", {key, tester});
  else if (owner.front().at(0) != tester)
    throw RequestRefused(403, "not the tester's save");
}

// Replaces an earlier claim by a single tester, which opens the farm to all of them.
void Testers::AddTestFarm(const std::string& player) {
  _database.Run("INSERT OR REPLACE INTO test_records VALUES (?, ?)", {player, EveryTester});
}

// Looks at every table name in "states", and at claims too: an id claimed by another tester is
// known even before its first state is stored.
bool Testers::IsKnown(const std::string& player) const {
  return !_database.Run("SELECT 1 FROM states WHERE player = ? LIMIT 1", {player}).empty() ||
         !_database.Run("SELECT 1 FROM test_records WHERE player = ?", {player}).empty();
}

}  // namespace Tidewell
