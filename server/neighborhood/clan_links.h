/*
 * Joins the clan server and the chat through two adapters, so that each side knows the other only
 * by an interface. One answers the chat's questions about clans with the clan store and the state
 * store at hand, the other carries the clan server's join-request calls to the chat. Both hold
 * references and own only their clock, so the stores and the chat server must outlive them.
 */
#pragma once

#include <functional>

#include "server/chat/chat_server.h"
#include "server/neighborhood/neighborhood_server.h"

namespace Tidewell {

class StateStore;

// What the chat asks of the clans, answered from the clan server's store.
class ClanStoreDirectory final : public ClanDirectory {
public:
  ClanStoreDirectory(const ClanStore& clans, const StateStore& states, std::function<DateTime()> clock)
      : _clans(clans), _states(states), _clock(std::move(clock)) {}

  std::optional<ClanRank> RankOf(int64_t clan, const std::string& player) const override;
  int64_t ClanOf(const std::string& player) const override;
  std::optional<Removal> RemovedAt(int64_t clan, const std::string& player) const override;
  bool HasJustKicked(int64_t clan, const std::string& kicker, const std::string& player) const override;
  std::vector<int64_t> Clans() const override;
  std::vector<std::string> Members(int64_t clan) const override;
  bool IsBot(const std::string& player) const override;
  std::string Language(int64_t clan) const override;
  std::optional<std::string> JoinRefusal(int64_t clan, const std::string& player) const override;

private:
  // Held as const, so the chat can look clans up through this class but cannot change them: the
  // store's writing methods are not const.
  const ClanStore& _clans;
  const StateStore& _states;
  std::function<DateTime()> _clock;
};

// What the clan server asks of the chat about join requests.
class ChatJoinRequests final : public ClanJoinRequests {
public:
  ChatJoinRequests(ChatServer& chat, std::function<DateTime()> clock) : _chat(chat), _clock(std::move(clock)) {}

  bool WasAccepted(int64_t clan, const std::string& player, const std::string& accepter) const override;
  void Withdraw(int64_t clan, const std::string& player) override;
  void Ask(int64_t clan, const std::string& player, const std::string& text) override;
  std::vector<std::pair<int64_t, std::string>> Accepted() const override;

private:
  ChatServer& _chat;
  std::function<DateTime()> _clock;
};

}  // namespace Tidewell
