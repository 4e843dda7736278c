#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/math/random.h"
#include "base/time/date_time.h"

namespace Tidewell {

class ClanStore;
class Database;
class NeighborhoodServer;
class StateStore;

// One minute of the bots' lives, as each kind of act sees it.
struct BotMinute {
  DateTime Time;
  Random& Dice;         // Seeded by the minute alone, so the same times give the same acts.
  bool Forced = false;  // A test asked for every act to happen now.
};

// What bots do besides coming and going: the chat server adds its own.
class BotActs {
public:
  virtual ~BotActs() = default;
  virtual void Act(const BotMinute& minute) = 0;
};

// The server's bot players of the clans: 24 bot clans, seeded into a new database with their members' states, and
// bots without a clan who now and then join a player's open clan, or ask to join a closed one, up to five a clan.
// Bots act when a request reaches the server, for the minutes passed since they last acted, at most a day of them.
class ClanBots {
public:
  static constexpr int SeededClans = 24;
  static constexpr int Wanderers = 40;
  static constexpr size_t MaxBotsInPlayersClan = 5;
  // Every bot member's id begins so.
  static constexpr const char* IdPrefix = "an:clanbot-";

  ClanBots(Database& database, ClanStore& clans, StateStore& states, NeighborhoodServer& server);

  // Seeds a new database; the bot clans' founding times lie between 2017-06-01 and a few days before `now`.
  void Seed(DateTime now);
  void CatchUp(DateTime now);

  // Every act happens once, now.
  void ActNow(DateTime now);
  void SetPaused(bool paused) { _isPaused = paused; }
  bool IsPaused() const { return _isPaused; }
  // The clan's bot leader kicks the player; false when the clan has no bot leader or the player is no member.
  bool KickByLeader(int64_t clan, const std::string& player);

  static bool IsBot(const std::string& player);
  // The clans that players founded or joined, where wandering bots may go.
  std::vector<int64_t> PlayersClans() const;

  std::vector<BotActs*> Acts;

private:
  void KeepWithinLevels();
  void Act(const BotMinute& minute);
  void VisitPlayersClan(int64_t clan, Random& dice);
  // A bot whose join request a player's clan accepted comes in, as a player's game does once it learns of it.
  void ComeInWhereAccepted();
  void WriteBot(const std::string& id, const std::string& name, int64_t level, int64_t clan, int helps, DateTime now);
  void SetBotClan(const std::string& id, int64_t clan);

  Database& _database;
  ClanStore& _clans;
  StateStore& _states;
  NeighborhoodServer& _server;
  bool _isPaused = false;
  int64_t _actedMinute = -1;  // Read from the database at the first catch-up.
};

}  // namespace Tidewell
