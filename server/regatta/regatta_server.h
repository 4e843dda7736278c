#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class ClanStore;
class Database;
struct RegattaPace;
class StateStore;
class Testers;

// The regatta server: the races of the clans' boats, by start and league, with their tasks, in the database. Its
// own calls are form POSTs below "/regatta/"; the clan server's three regatta calls come here too. The sender is the
// signed "id"; a refusal answers {"error": word}, and no change ever moves a task's index.
//
// Its two debug calls, which only the testers' tools send, act for a tester alone, on the current race of a clan of
// theirs whose other members are bots and whose rivals are bot clans; anything else is 403 {"error":"not_allowed"}.
class RegattaServer {
public:
  static constexpr std::string_view Prefix = "/regatta/";
  static constexpr size_t BoatsPerRace = 8;

  RegattaServer(Database& database, ClanStore& clans, StateStore& states, const Testers& testers);

  ServerReply Handle(std::string_view call, const ServerCall& request, DateTime now);
  // "set-regatta-intermediate-score", "set-regatta-place" and "get-season-regatta-top" of the clan server; none for
  // any other call.
  std::optional<ServerReply> HandleClanCall(std::string_view call, const ServerCall& request, DateTime now);

  // The clan's latest race as the game reads it, with "regattaStart"; null when it has raced in none.
  Json LatestRaceOf(int64_t clan) const;

  // A bot clan's pace, in tasks an hour; a test or a journey fixes it for a clan, else it is drawn per race.
  // It is kept in the database, so that it holds over a restart.
  void SetPace(int64_t clan, double tasksPerHour);
  // Tests' and benchmarks' hold on a race, which no call reaches: the clan's boat in its latest race sails with these
  // tasks in place of its own. False when the clan has raced in none.
  bool ReplaceTasks(int64_t clan, Json tasks);

private:
  struct Race {
    int64_t Id = 0;
    int64_t Start = 0;
    int64_t End = 0;
    int League = 1;
    std::string Season;
    int Week = 0;
    Json Boats = Json::Array();
  };

  ServerReply Get(const ServerCall& request, DateTime now);
  ServerReply TakeTask(const ServerCall& request, DateTime now);
  ServerReply DoneTask(const ServerCall& request, DateTime now);
  ServerReply CancelTask(const ServerCall& request, DateTime now);
  ServerReply CancelAssignedTask(const ServerCall& request, DateTime now);
  ServerReply SpeedupCancelTask(const ServerCall& request, DateTime now);
  ServerReply IntermediateScore(const ServerCall& request, DateTime now);
  ServerReply SetPlace(const ServerCall& request, DateTime now);
  ServerReply SeasonTop(const ServerCall& request, DateTime now);
  ServerReply DebugRecreate(const ServerCall& request, DateTime now);
  ServerReply DebugAddBoat(const ServerCall& request, DateTime now);

  // The race that a debug call names, once the rules above hold; a refusal is thrown.
  Race TestersRace(const ServerCall& request, const std::string& tester) const;

  // The race and the sender's boat that a task call names, or the refusal it meets.
  struct TaskPlace {
    Race Race;
    size_t Boat = 0;
    size_t Task = 0;
    std::string Sender;
  };
  std::variant<TaskPlace, ServerReply> FindTask(const ServerCall& request, DateTime now);

  std::optional<Race> RaceOf(int64_t clan, int64_t start) const;
  std::optional<Race> LoadRace(int64_t id) const;
  void Save(const Race& race);
  // The clan takes a bot clan's seat of the language in a race of the league at that start, else a new race.
  Race Seat(int64_t clan, const Json& boat, int64_t start, int64_t end, int league, const std::string& season, int week,
            const std::string& language);
  Json BotBoat(int64_t clan, const Json& tasks, int64_t start) const;
  // A new race of the boat and as many bot clans as are free at that start.
  Race NewRace(int64_t clan, const Json& boat, int64_t start, int64_t end, int league, const std::string& season,
               int week, const std::string& language);
  // The bot clans that sail in no race of that start, but the clan's own; those of the language first.
  std::vector<int64_t> FreeBotClans(int64_t clan, int64_t start, const std::string& language) const;
  // The language of the rivals that a member's race is given.
  std::string RivalsLanguage(int64_t clan, const std::string& player) const;
  // The bots of the race sail on to `now`, never past its end.
  void CatchUp(Race& race, DateTime now);
  // The pace fixed for the clan, else the one drawn for it in the race.
  RegattaPace PaceOf(int64_t clan, int64_t raceId) const;
  int ScoreOf(const Json& boat) const;
  // The clan's place in the race as the server ranks it, and its score.
  int PlaceOf(const Race& race, int64_t clan) const;
  void SettleBots(Race& race);
  bool IsMember(int64_t clan, const std::string& player) const;
  // The id under which the sender sails on the boat: a player who has since linked an account keeps the seat, the
  // tasks and the score of the id the boat first knew.
  std::string RiderOf(const Json& boat, const std::string& sender) const;

  Database& _database;
  ClanStore& _clans;
  StateStore& _states;
  const Testers& _testers;
};

}  // namespace Tidewell
