#pragma once

#include <map>
#include <optional>
#include <string>

#include "server/http/http_message.h"

namespace Tidewell {

class Database;
class StateStore;

// Who may use the testers' tools, and which records they may play on. The protocol has no login: the player id that a
// request names is all a check can go by, so these rules keep a tester's tools off other players' records and are no
// defence against a program that sends another player's id.
//
// A debug request names its sender in "tester": the tester's own player id, also while the session plays under
// another identity.
class Testers {
public:
  static constexpr char Field[] = "tester";

  Testers(Database& database, StateStore& states);

  // The player ids of the list, each followed by a comma but the last; nobody when unset.
  std::optional<std::string> Listed;

  // Set by the server's operator, by player id; the state's "cheatEnabled" takes it at the player's next read.
  std::map<std::string, bool> CheatEnabled;

  // Listed exactly (an empty entry names nobody), or "cheatEnabled" by the server's own record.
  bool IsTester(const std::string& player) const;

  // The call's tester; else 403 {"error": "not a tester"}.
  std::string RequireTester(const ServerCall& call) const;

  // The tester's own id, a farm seeded for testers, or an id that became this tester's when the server had no record of
  // it.
  bool IsTestRecord(const std::string& tester, const std::string& player) const;

  // Serves `player` to a tester playing under it: a test record of the tester, or an id the server holds nothing of,
  // which becomes one. Anything else is 403 {"error": "not a test record"}.
  void RequireTestRecord(const std::string& tester, const std::string& player);

  // A stored copy in "saves" is written only by its owner: a key ending "_quick" by the tester whose id (or test
  // record) is its stem, any other by the tester who first wrote it. Else 403 {"error": "not the tester's save"}.
  void RequireOwnSave(const std::string& tester, const std::string& key);

  // A farm the server seeds for every tester to read and play on.
  void AddTestFarm(const std::string& player);

private:
  bool IsKnown(const std::string& player) const;

  Database& _database;
  StateStore& _states;
};

}  // namespace Tidewell
