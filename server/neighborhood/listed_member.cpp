/*
 * Finds the entry under which a clan knows a sender. The sender's own id is tried first, and the
 * farm linked to the account is asked for only when that finds nothing. One link is followed, not
 * a chain of them.
 */
#include "server/neighborhood/listed_member.h"

#include "server/state/state_store.h"

namespace Tidewell {

std::string LinkedFrom(const StateStore& states, const std::string& sender) {
  const auto record = states.Find("state", sender);
  const std::string from = record ? record->Document.Get<std::string>("redirectedFrom") : std::string();
  if (from.empty() || from == sender) return {};
  const auto first = states.Find("state", from);
  // If B's state names A as its source and A's state names B as its target, sender B yields A;
  // with either half absent the result is empty.
  return first && first->Document.Get<std::string>("redirectedTo") == sender ? from : std::string();
}

std::optional<ClanMember> ListedMember(const ClanStore& clans, const StateStore& states, int64_t clan,
                                       const std::string& sender) {
  if (auto member = clans.Member(clan, sender)) return member;
  const std::string from = LinkedFrom(states, sender);
  return from.empty() ? std::nullopt : clans.Member(clan, from);
}

std::optional<ClanStore::Departure> ListedDeparture(const ClanStore& clans, const StateStore& states, int64_t clan,
                                                    const std::string& sender) {
  if (auto departure = clans.LastDeparture(clan, sender)) return departure;
  const std::string from = LinkedFrom(states, sender);
  return from.empty() ? std::nullopt : clans.LastDeparture(clan, from);
}

}  // namespace Tidewell
