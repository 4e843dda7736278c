#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

  // What a read of a player's own document adds to it, such as a gift: the answer holds it at once, and the stored
  // document takes it with the first write of the session that the read began, which the game sends only once it has
  // found the farm sound. Until then the read has changed nothing of the farm, and the next read adds it again.
  struct ReadAddition {
    std::function<void(Json& document)> Add;
    std::function<void()> Stored;  // Once the stored document holds it; may be empty.
  };
  // Sees a player's own document before each read of it is answered, and names what the read adds, if anything.
  std::function<std::optional<ReadAddition>(const std::string& player, const Json& document)> OwnReadAdds;

private:
  struct Pending {
    std::string SessionId;
    std::vector<ReadAddition> Additions;
  };

  static StateStore::Record NewRecord(const std::string& player);

  // What the read that began this session added, for its first write to store.
  std::vector<ReadAddition> PendingOf(const std::string& table, const std::string& player,
                                      const std::string& session) const;
  // Once the stored document holds them, they are no longer pending.
  void Settle(const std::string& table, const std::string& player, const std::vector<ReadAddition>& stored);

  ServerReply DeleteState(const ServerCall& call, const std::string& player);

  StateStore& _store;
  Testers& _testers;
  std::map<std::pair<std::string, std::string>, Pending> _pending;  // By table and player.
};

}  // namespace Tidewell
