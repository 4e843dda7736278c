#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/neighborhood/clan_rank.h"

namespace Tidewell {

class Database;

std::optional<ClanRank> ClanRankOf(std::string_view text);
std::string_view ClanRankText(ClanRank rank);

struct ClanMember {
  std::string Player;
  ClanRank Rank = ClanRank::Member;
  int64_t Level = 0;
  bool IsBot = false;
};

// What a clan's founder or leader chooses.
struct ClanSettings {
  std::string Name;
  std::string Description;
  uint32_t Logo = 0;
  uint32_t MinLevel = 0;
  std::string Access = "open";  // "open" or "request"
  std::string Language = "en";
  uint32_t ShowStat = 0;
  uint32_t PlayersRatingSum = 0;
};

struct Clan {
  int64_t Id = 0;
  ClanSettings Settings;
  bool IsRemoved = false;
  bool IsBots = false;  // Founded by the server for its bots.
  int64_t RealSpentSum = 0;
  Json Regatta = Json::Object();  // "regattaNextLeague", "buoysReached" and "regattaPlaces".
};

// A change of who is in which clan, as the chat and the bots hear of it.
struct MembershipChange {
  enum class Kind { Founded, Joined, Quit, Kicked, Removed };
  Kind What = Kind::Joined;
  int64_t Clan = 0;
  std::string Player;
  std::string By;  // Who kicked.
};

// The clans of the clan server, their members in the order they came, and who is banned from which, in the server's
// database. One player is in one clan at most.
class ClanStore {
public:
  static constexpr int64_t TagStart = 1'496'264'400'000;  // The id whose tag is "#0".
  static constexpr size_t MembersLimit = 30;

  ClanStore(Database& database, std::function<DateTime()> clock);

  std::optional<Clan> Find(int64_t id) const;  // Removed ones too.
  std::vector<int64_t> LiveClans() const;
  std::vector<ClanMember> Members(int64_t clan) const;
  std::optional<ClanMember> Member(int64_t clan, const std::string& player) const;
  std::optional<int64_t> ClanOf(const std::string& player) const;
  bool IsBanned(int64_t clan, const std::string& player) const;
  // When the player last left the clan or was removed from it, and by whom when removed.
  struct Departure {
    DateTime At;
    std::string By;
  };
  std::optional<Departure> LastDeparture(int64_t clan, const std::string& player) const;

  // The record that the game reads, with every key.
  Json Record(const Clan& clan) const;
  static std::string Tag(int64_t id);

  // A new clan's id is the time in milliseconds, or one more than the newest id when that is not above it.
  int64_t Found(const ClanSettings& settings, int64_t nowMilliseconds, const ClanMember& founder, bool isBots = false);
  void Change(int64_t clan, const ClanSettings& settings);
  void SetRealSpentSum(int64_t clan, int64_t sum);
  void SetRegatta(int64_t clan, Json regatta);

  void Join(int64_t clan, const ClanMember& member);
  // A leader who leaves hands the lead to the first elder, else to the first member; the last one removes the clan.
  void Leave(int64_t clan, const std::string& player);
  void Kick(int64_t clan, const std::string& player, const std::string& by);
  void SetRank(int64_t clan, const std::string& player, ClanRank rank);
  void SetLevel(int64_t clan, const std::string& player, int64_t level);

  std::vector<std::function<void(const MembershipChange&)>> Changes;

private:
  void Tell(const MembershipChange& change) const;

  void NoteDeparture(int64_t clan, const std::string& player, const std::string& by);

  Database& _database;
  std::function<DateTime()> _clock;
};

}  // namespace Tidewell
