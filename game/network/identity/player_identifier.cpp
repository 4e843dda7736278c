/*
 * Builds a player's identity with its text form, and reads that form back.
 */
#include "game/network/identity/player_identifier.h"

#include "base/diagnostics/errors.h"

namespace Tidewell {

// Fields are initialised in the order of their declaration, so _id must stay last: it reads the
// other two, whose parameters have been moved from by then.
PlayerIdentifier::PlayerIdentifier(std::string socialId, std::string socialNetwork)
    : _socialNetwork(socialNetwork.empty() ? std::string(DEFAULT_SOCIAL_NETWORK) : std::move(socialNetwork)),
      _socialId(std::move(socialId)),
      _id(_socialNetwork == DEFAULT_SOCIAL_NETWORK ? _socialId : _socialNetwork + SOCIAL_NETWORK_SPLITTER + _socialId) {
}

PlayerIdentifier PlayerIdentifier::Create(std::string socialId, std::string socialNetwork) {
  return {std::move(socialId), std::move(socialNetwork)};
}

PlayerIdentifier PlayerIdentifier::Parse(std::string_view text) {
  if (text.empty()) throw Error("invalid user id");
  const size_t first = text.find(SOCIAL_NETWORK_SPLITTER);
  if (first == text.npos) return {std::string(text), {}};
  // The network ends at the first splitter and the id starts after the last: "xy:7:123" gives "xy"
  // and "123".
  return {std::string(text.substr(text.rfind(SOCIAL_NETWORK_SPLITTER) + 1)), std::string(text.substr(0, first))};
}

}  // namespace Tidewell
