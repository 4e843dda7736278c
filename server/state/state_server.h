#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/time/date_time.h"
#include "server/http/http_message.h"
#include "server/state/state_store.h"

namespace Tidewell {

// Reads and writes of the players' documents.
class StateServer {
public:
  explicit StateServer(StateStore& store) : _store(store) {}

  // Reading one's own table begins a new session, which outdates whoever held the last.
  ServerReply Read(const ServerCall& call, DateTime now);

  // Applies all of a batch or none of it, and only once for each request id.
  ServerReply WriteBatch(const ServerCall& call);

  ServerReply WriteTable(const ServerCall& call, DateTime now);

  // Whether a player may use the testers' tools, by player id; the state's "cheatEnabled" takes it at every read of
  // the player's own table. A player not listed keeps what the record holds. No client write changes it.
  std::map<std::string, bool> CheatEnabled;

  // Sees a player's own document, and may add to it, before each read of it is answered.
  std::function<void(const std::string& player, Json& document)> BeforeOwnRead;

private:
  static StateStore::Record NewRecord(const std::string& player);

  StateStore& _store;
};

}  // namespace Tidewell
