#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/neighborhood/clan_store.h"

namespace Tidewell {

class StateStore;

// The clan's entry for a sender: its own, or, once the player has connected an account and plays on under the
// account's id, the entry of the farm that the account's state came from (its "redirectedFrom").
std::optional<ClanMember> ListedMember(const ClanStore& clans, const StateStore& states, int64_t clan,
                                       const std::string& sender);

}  // namespace Tidewell
