#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/time/date_time.h"
#include "server/http/http_message.h"
#include "server/state/state_store.h"
#include "server/state/testers.h"

namespace Tidewell {

// Reads and writes of the players' documents.
class StateServer {
public:
  StateServer(StateStore& store, Testers& testers) : _store(store), _testers(testers) {}

  // Reading one's own table begins a new session, which outdates whoever held the last. The table "saves" holds
  // testers' copies of states: reading one begins nothing.
  //
  // A request that names a tester comes from a session under a debug identity, and is served only on the tester's test
  // records. Their reads answer "cheatEnabled" true, which the record never stores.
  ServerReply Read(const ServerCall& call, DateTime now);

  // Applies all of a batch or none of it, and only once for each request id. The batch "deleteState" deletes a record
  // of the tester's own, whatever its session.
  ServerReply WriteBatch(const ServerCall& call);

  ServerReply WriteTable(const ServerCall& call, DateTime now);

  // Sees a player's own document, and may add to it, before each read of it is answered.
  std::function<void(const std::string& player, Json& document)> BeforeOwnRead;

private:
  static StateStore::Record NewRecord(const std::string& player);

  ServerReply DeleteState(const ServerCall& call, const std::string& player);

  StateStore& _store;
  Testers& _testers;
};

}  // namespace Tidewell
