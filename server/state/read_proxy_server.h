#pragma once

#include "base/time/date_time.h"
#include "server/http/http_message.h"
#include "server/state/state_store.h"

namespace Tidewell {

// Chosen keys of other players' states, for whoever asks: nothing else of a document leaves it.
class ReadProxyServer {
public:
  explicit ReadProxyServer(StateStore& store) : _store(store) {}

  // One player, or the entry of the account it has moved to.
  ServerReply GetVars(const ServerCall& call, DateTime now) const;
  // Up to 500 players, in the asked order; unknown ones are left out.
  ServerReply GetVarsMulti(const ServerCall& call, DateTime now) const;

private:
  StateStore& _store;
};

}  // namespace Tidewell
