#include "server/state/testers.h"

#include "base/json/json.h"
#include "base/text/text.h"
#include "server/state/state_store.h"

namespace Tidewell {

bool Testers::Contains(const std::string& player) const {
  if (player.empty()) return false;
  if (_listed)
    for (const std::string& entry : Split(*_listed, ","))
      if (!entry.empty() && entry == player) return true;
  if (const auto setting = _switches.find(player); setting != _switches.end()) return setting->second;
  const auto record = _states.Find("state", player);
  return record && record->Document.IsObject() && record->Document.Get<bool>("cheatEnabled");
}

const std::string& Testers::Require(const ServerCall& request) const {
  const std::string& tester = request.Optional("tester");
  if (!Contains(tester)) throw DebugRefused("not a tester");
  return tester;
}

ServerReply Forbidden(std::string_view word) {
  return {.Status = 403, .Body = Json::Object({{"error", std::string(word)}}).ToText()};
}

}  // namespace Tidewell
