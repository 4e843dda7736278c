#include "server/neighborhood/listed_member.h"

#include "server/state/state_store.h"

namespace Tidewell {

std::optional<ClanMember> ListedMember(const ClanStore& clans, const StateStore& states, int64_t clan,
                                       const std::string& sender) {
  if (auto member = clans.Member(clan, sender)) return member;
  const auto record = states.Find("state", sender);
  const std::string from = record ? record->Document.Get<std::string>("redirectedFrom") : std::string();
  return from.empty() || from == sender ? std::nullopt : clans.Member(clan, from);
}

}  // namespace Tidewell
