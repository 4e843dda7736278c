#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "server/http/http_message.h"

namespace Tidewell {

class StateStore;

// Who may use the testers' tools: a player id that the testers' list names (split at commas, matched exactly, never
// an empty entry), or a player whose server-owned "cheatEnabled" is on. The debug requests, which only the testers'
// tools send, are served for them alone.
class Testers {
public:
  // The list and the switches are read at each check, so that a change to either holds from the next request on.
  Testers(const std::optional<std::string>& listed, const std::map<std::string, bool>& switches,
          const StateStore& states)
      : _listed(listed), _switches(switches), _states(states) {}

  bool Contains(const std::string& player) const;

  // The request's "tester", when it names a tester; otherwise 403 {"error":"not a tester"}, before anything else of
  // the request is read.
  const std::string& Require(const ServerCall& request) const;

private:
  const std::optional<std::string>& _listed;
  const std::map<std::string, bool>& _switches;
  const StateStore& _states;
};

// The reply that refuses a request of the testers' tools, as {"error": word} with the status 403.
ServerReply Forbidden(std::string_view word);

// Thrown where a handler refuses a debug request; the server answers it as `Forbidden` does.
class DebugRefused : public RequestRefused {
public:
  explicit DebugRefused(const std::string& word) : RequestRefused(403, word) {}
};

}  // namespace Tidewell
