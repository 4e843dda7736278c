#pragma once

#include <string_view>

#include "base/time/date_time.h"
#include "server/http/http_message.h"
#include "server/neighborhood/clan_store.h"

namespace Tidewell {

class StateStore;

// What the clan server asks of the chat about join requests, which live among a clan's chat items.
class ClanJoinRequests {
public:
  virtual ~ClanJoinRequests() = default;

  // Whether `accepter` accepted `player`'s open join request to the clan.
  virtual bool WasAccepted(int64_t clan, const std::string& player, const std::string& accepter) const = 0;
  // Ends the player's join request to the clan, so that their next look at it finds none.
  virtual void Withdraw(int64_t clan, const std::string& player) = 0;
  // Posts a join request of a bot's to a closed clan.
  virtual void Ask(int64_t clan, const std::string& player, const std::string& text) = 0;
  // The clans and players whose join requests a member has accepted and who have not come in yet.
  virtual std::vector<std::pair<int64_t, std::string>> Accepted() const = 0;
};

// The clan server: form POSTs below "/neighborhood/", whose sender is "id". A refusal answers {"error": word}.
class NeighborhoodServer {
public:
  static constexpr std::string_view Prefix = "/neighborhood/";

  NeighborhoodServer(ClanStore& clans, StateStore& states) : _clans(clans), _states(states) {}

  ServerReply Handle(std::string_view call, const ServerCall& request, DateTime now);

  // Set by the chat server; without it no join request is ever found accepted.
  ClanJoinRequests* JoinRequests = nullptr;

private:
  ServerReply Get(const ServerCall& request);
  ServerReply Create(const ServerCall& request, DateTime now);
  ServerReply Update(const ServerCall& request);
  ServerReply Join(const ServerCall& request);
  ServerReply AcceptJoin(const ServerCall& request);
  ServerReply Quit(const ServerCall& request);
  ServerReply Kick(const ServerCall& request);
  ServerReply SetRole(const ServerCall& request);
  ServerReply Search(const ServerCall& request);
  ServerReply SearchName(const ServerCall& request);
  ServerReply SetRealSpentSum(const ServerCall& request);

  // The refusal word that a join of this player meets, if any.
  std::optional<std::string_view> JoinRefusal(const Clan& clan, const std::string& player, int64_t level) const;
  // The id under which the clan lists the sender: the sender's own, or the id the sender's account came from.
  std::optional<std::string> ListedAs(int64_t clan, const std::string& sender) const;
  int64_t StoredLevel(const std::string& player) const;
  ServerReply Found(const std::vector<Clan>& clans) const;

  ClanStore& _clans;
  StateStore& _states;
};

}  // namespace Tidewell
