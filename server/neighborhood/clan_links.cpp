/*
 * Connects the clan server with the chat in both directions. ClanStoreDirectory answers questions
 * about ranks, members and departures from the clan store and the players' states; several answers
 * fall back on the id that a player is linked from. ChatJoinRequests passes join requests on to
 * the chat, which holds them.
 */
#include "server/neighborhood/clan_links.h"

#include "server/neighborhood/clan_bots.h"
#include "server/neighborhood/listed_member.h"
#include "server/state/state_store.h"

namespace Tidewell {
std::optional<ClanRank> ClanStoreDirectory::RankOf(int64_t clan, const std::string& player) const {
  const auto member = ListedMember(_clans, _states, clan, player);
  return member ? std::optional(member->Rank) : std::nullopt;
}

int64_t ClanStoreDirectory::ClanOf(const std::string& player) const {
  // The player's own entry wins over that of the linked id; 0 means that neither is in a clan.
  if (const auto own = _clans.ClanOf(player)) return *own;
  const std::string from = LinkedFrom(_states, player);
  return from.empty() ? 0 : _clans.ClanOf(from).value_or(0);
}

std::optional<ClanDirectory::Removal> ClanStoreDirectory::RemovedAt(int64_t clan, const std::string& player) const {
  // The id returned with the time tells under which of the two entries the departure is held.
  if (const auto departure = _clans.LastDeparture(clan, player)) return Removal{departure->At, player};
  const std::string from = LinkedFrom(_states, player);
  const auto departure = from.empty() ? std::nullopt : _clans.LastDeparture(clan, from);
  return departure ? std::optional(Removal{departure->At, from}) : std::nullopt;
}

bool ClanStoreDirectory::HasJustKicked(int64_t clan, const std::string& kicker, const std::string& player) const {
  const auto departure = ListedDeparture(_clans, _states, clan, player);
  // The kicker posts its notice a moment after the kick, which the clan holds as done by the kicker's entry.
  return departure && !kicker.empty() && (departure->By == kicker || departure->By == LinkedFrom(_states, kicker)) &&
         _clock() - departure->At < Minutes(10);
}

std::vector<int64_t> ClanStoreDirectory::Clans() const { return _clans.LiveClans(); }

std::vector<std::string> ClanStoreDirectory::Members(int64_t clan) const {
  std::vector<std::string> members;
  for (const ClanMember& member : _clans.Members(clan)) members.push_back(member.Player);
  return members;
}

bool ClanStoreDirectory::IsBot(const std::string& player) const { return ClanBots::IsBot(player); }

// An unknown clan gives an empty string.
std::string ClanStoreDirectory::Language(int64_t clan) const {
  const auto found = _clans.Find(clan);
  return found ? found->Settings.Language : std::string();
}

// The first reason that applies is the answer, so a banned player hears "banned" even when the
// clan is also full. No value means that the player may join.
std::optional<std::string> ClanStoreDirectory::JoinRefusal(int64_t clan, const std::string& player) const {
  const auto found = _clans.Find(clan);
  if (!found || found->IsRemoved) return "nb-removed";
  if (_clans.IsBanned(clan, player)) return "banned";
  if (_clans.Members(clan).size() >= ClanStore::MembersLimit) return "limit";
  const auto record = _states.Find("state", player);
  // A player without a state, or with a level that is no number, counts as level 0 and is refused
  // by any clan with a minimum above that.
  const Json& level = record ? record->Document["consumables"]["level"] : Json();
  if ((level.IsNumber() ? level.As<int64_t>() : 0) < found->Settings.MinLevel) return "minLevel";
  return std::nullopt;
}

// The chat takes the accepter before the player; both are strings, so the compiler wouldn't notice
// a swap.
bool ChatJoinRequests::WasAccepted(int64_t clan, const std::string& player, const std::string& accepter) const {
  return _chat.HasAcceptedJoin(clan, accepter, player);
}

std::vector<std::pair<int64_t, std::string>> ChatJoinRequests::Accepted() const { return _chat.AcceptedJoins(); }

void ChatJoinRequests::Withdraw(int64_t clan, const std::string& player) { _chat.WithdrawJoinRequest(clan, player); }

void ChatJoinRequests::Ask(int64_t clan, const std::string& player, const std::string& text) {
  // Clears the player's earlier request to this clan before adding the new one, even an accepted
  // one. That is why ClanBots lets accepted bots in before it sends out visits.
  _chat.WithdrawJoinRequest(clan, player);
  _chat.AddItem(clan, player,
                Json::Object({{"type", "joinRequest"},
                              {"neighborhoodID", clan},
                              {"localeKey", "chat.system.neighborhood.request_join"},
                              {"text", text}}),
                _clock());
}

}  // namespace Tidewell
