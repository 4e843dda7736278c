#pragma once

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

private:
  static StateStore::Record NewRecord(const std::string& player);

  StateStore& _store;
};

}  // namespace Tidewell
