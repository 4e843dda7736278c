#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/neighborhood/clan_store.h"

namespace Tidewell {

class StateStore;

// The id of the farm whose state the sender's account took over when it was connected, or an empty text. Both farms
// must say so, the account's "redirectedFrom" and the first farm's own "redirectedTo", which only its player could
// write: a sender cannot claim another player's id by naming it in its own state.
std::string LinkedFrom(const StateStore& states, const std::string& sender);

// The clan's entry for a sender: its own, or, once the player has connected an account and plays on under the
// account's id, the entry of the farm that the account's state came from.
std::optional<ClanMember> ListedMember(const ClanStore& clans, const StateStore& states, int64_t clan,
                                       const std::string& sender);

// The same for the clan's record of the player's last departure from it.
std::optional<ClanStore::Departure> ListedDeparture(const ClanStore& clans, const StateStore& states, int64_t clan,
                                                    const std::string& sender);

}  // namespace Tidewell
