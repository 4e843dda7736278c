#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"
#include "server/neighborhood/clan_rank.h"

namespace Tidewell {

class Database;

// What the chat must know of the clans to judge who may read, write and answer.
class ClanDirectory {
public:
  virtual ~ClanDirectory() = default;

  // None when the player is no member of that clan.
  virtual std::optional<ClanRank> RankOf(int64_t clan, const std::string& player) const = 0;
  // The player's clan, 0 for none.
  virtual int64_t ClanOf(const std::string& player) const = 0;
  // When the player last left that clan or was removed from it, if ever, and the id the clan knew the player by: a
  // player who has connected an account since stays listed under the first.
  struct Removal {
    DateTime At;
    std::string ListedAs;
  };
  virtual std::optional<Removal> RemovedAt(int64_t clan, const std::string& player) const = 0;
  // Whether `kicker` removed `player` from the clan a moment ago.
  virtual bool HasJustKicked(int64_t clan, const std::string& kicker, const std::string& player) const = 0;

  // For the bots: every clan, its members in the order the clan lists them, which of the players are bots, the
  // clan's language ("en", "de"), and why the clan would not take a player now ("banned", "minLevel", "limit"), if so.
  virtual std::vector<int64_t> Clans() const = 0;
  virtual std::vector<std::string> Members(int64_t clan) const = 0;
  virtual bool IsBot(const std::string& player) const = 0;
  virtual std::string Language(int64_t clan) const = 0;
  virtual std::optional<std::string> JoinRefusal(int64_t clan, const std::string& player) const = 0;
};

// Passes the questions on to a directory that can be exchanged.
class ClanDirectoryLink final : public ClanDirectory {
public:
  explicit ClanDirectoryLink(const ClanDirectory* target) : Target(target) {}

  std::optional<ClanRank> RankOf(int64_t clan, const std::string& player) const override {
    return Target->RankOf(clan, player);
  }
  int64_t ClanOf(const std::string& player) const override { return Target->ClanOf(player); }
  std::optional<Removal> RemovedAt(int64_t clan, const std::string& player) const override {
    return Target->RemovedAt(clan, player);
  }
  bool HasJustKicked(int64_t clan, const std::string& kicker, const std::string& player) const override {
    return Target->HasJustKicked(clan, kicker, player);
  }
  std::vector<int64_t> Clans() const override { return Target->Clans(); }
  std::vector<std::string> Members(int64_t clan) const override { return Target->Members(clan); }
  bool IsBot(const std::string& player) const override { return Target->IsBot(player); }
  std::string Language(int64_t clan) const override { return Target->Language(clan); }
  std::optional<std::string> JoinRefusal(int64_t clan, const std::string& player) const override {
    return Target->JoinRefusal(clan, player);
  }

  const ClanDirectory* Target;
};

// Keeps each clan's chat: texts, notices, and the help and join requests until they are taken or answered.
class ChatServer {
public:
  static constexpr std::string_view Prefix = "/chat/";
  static constexpr size_t KeptItems = 300;
  static constexpr size_t MaxTextLength = 500;
  static constexpr size_t MaxDataSize = 4096;

  ChatServer(Database& database, const ClanDirectory& clans);

  // The path below the prefix names the call.
  ServerReply Handle(std::string_view call, const ServerCall& request, DateTime now);

  // Whether `accepter` accepted in the chat the player's open join request to the clan; the clan server asks this
  // before it lets the player in.
  bool HasAcceptedJoin(int64_t clan, const std::string& accepter, const std::string& player) const;
  // The clans and players of every accepted join request that stands.
  std::vector<std::pair<int64_t, std::string>> AcceptedJoins() const;
  // Ends the player's join request to the clan, so that the player's next poll finds none.
  void WithdrawJoinRequest(int64_t clan, const std::string& player);

  // Adds an item as the server's own writers do (the bots), unchecked.
  Json AddItem(int64_t clan, const std::string& user, Json data, DateTime now);
  // The items of a clan, oldest first.
  std::vector<Json> Items(int64_t clan) const;
  // Its help and join requests that stand, oldest first.
  std::vector<Json> OpenRequests(int64_t clan) const;
  // The clans that someone has asked to join and that have not answered yet.
  std::vector<int64_t> ClansAskedToJoin() const;
  // What the server's own members do, unchecked.
  void AddHelper(int64_t id, const std::string& helper);
  void RemoveItem(int64_t id);
  void AnswerJoin(int64_t id, const std::string& accepter, bool accept, const std::string& text);

private:
  struct Item;

  ServerReply Get(const ServerCall& request, const std::string& sender, DateTime now);
  ServerReply Count(const ServerCall& request, const std::string& sender, DateTime now);
  ServerReply Add(const ServerCall& request, const std::string& sender, DateTime now);
  ServerReply Remove(const ServerCall& request, const std::string& sender);
  ServerReply GetJoinRequest(const ServerCall& request, const std::string& sender);
  ServerReply GetRequests(const ServerCall& request, const std::string& sender, DateTime now);
  ServerReply RemoveJoinRequest(const ServerCall& request, const std::string& sender);
  ServerReply AnswerJoinRequest(const ServerCall& request, const std::string& sender, bool accept);
  ServerReply Help(const ServerCall& request, const std::string& sender, DateTime now);

  // The newest item that the player may read, or none when the player may read nothing of the clan's chat.
  std::optional<int64_t> ReadableUntil(int64_t clan, const std::string& player, DateTime now) const;
  // Refuses what no client of ours sends; answers the error word of a refusal, or nothing.
  std::optional<std::string> CheckData(int64_t clan, const Json& data, const std::string& sender, DateTime now) const;
  std::optional<Item> Find(int64_t id) const;
  void Store(Item& item);
  // Forgets what is neither among the clan's newest items nor a request that stands, after `added` came.
  void Forget(int64_t clan, int64_t added);
  int64_t NextId(DateTime now);

  Database& _database;
  const ClanDirectory& _clans;
  int64_t _lastId = 0;
  // By clan, once read: its open help and join requests by id, as they are stored. Every write of the chat that opens,
  // changes or ends a request keeps them.
  mutable std::unordered_map<int64_t, std::map<int64_t, Json>> _openRequests;
  // By clan, once it has added an item: the ids of its newest items, oldest first, up to KeptItems of them.
  std::unordered_map<int64_t, std::deque<int64_t>> _newest;
};

}  // namespace Tidewell
